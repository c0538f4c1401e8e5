// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_tests.h"

#include "platform/errno_sets.h"

#include <cerrno>
#include <sys/stat.h>

namespace brimtag {
namespace {

// A path holding a NUL would be cut short by the system and name something else.
bool holds_nul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

// Shared by the file and folder tests; `kind` is the S_IFMT value wanted. `info` is filled only
// when stat succeeds, so after an early return it still holds what the caller put there.
test_answer followed_test(const std::string& path, mode_t kind, std::error_code& error,
                          struct stat& info) {
    error.clear();
    if (holds_nul(path)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return test_answer::absent;
    }
    if (::stat(path.c_str(), &info) != 0) {
        error = std::error_code(errno, std::system_category());
        return nothing_there(errno) ? test_answer::absent : test_answer::unanswered;
    }
    // The file type is a number within the mode, not one bit per type, so it is masked and
    // compared whole. `error` is still clear here, which tells an entry of another kind from a
    // missing one.
    return (info.st_mode & S_IFMT) == kind ? test_answer::present : test_answer::absent;
}

} // namespace

test_answer file_test(const std::string& path, std::error_code& error, struct stat& info) {
    return followed_test(path, S_IFREG, error, info);
}

test_answer file_test(const std::string& path, std::error_code& error) {
    struct stat info {};
    return followed_test(path, S_IFREG, error, info);
}

test_answer folder_test(const std::string& path, std::error_code& error) {
    struct stat info {};
    return followed_test(path, S_IFDIR, error, info);
}

test_answer file_test(const std::string& path) {
    // Only the reason is dropped: the caller can still tell unanswered from absent.
    std::error_code ignored;
    return file_test(path, ignored);
}

test_answer folder_test(const std::string& path) {
    std::error_code ignored;
    return folder_test(path, ignored);
}

} // namespace brimtag
