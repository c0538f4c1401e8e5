#include "engine/file_tests.h"

#include <cerrno>
#include <sys/stat.h>

namespace brimtag {
namespace {

// Errors that tell for certain that no file is reachable by the path.
bool nothing_there(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

// A path holding a NUL would be cut short by the system and name something else.
bool holds_nul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

test_answer followed_test(const std::string& path, mode_t kind) {
    if (holds_nul(path)) {
        return test_answer::absent;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return nothing_there(errno) ? test_answer::absent : test_answer::unanswered;
    }
    return (info.st_mode & S_IFMT) == kind ? test_answer::present : test_answer::absent;
}

} // namespace

test_answer file_test(const std::string& path) {
    return followed_test(path, S_IFREG);
}

test_answer folder_test(const std::string& path) {
    return followed_test(path, S_IFDIR);
}

} // namespace brimtag
