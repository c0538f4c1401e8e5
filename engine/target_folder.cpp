#include "engine/target_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

test_answer target_folder::open(const std::string& path) {
    if (is_open() && path == path_) {
        return test_answer::present;
    }
    close();
    if (path.find('\0') != std::string::npos) {
        return test_answer::absent;
    }
    fd_ = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG
                   ? test_answer::absent
                   : test_answer::unanswered;
    }
    path_ = path;
    return test_answer::present;
}

test_answer target_folder::entry_test(const std::string& name) const {
    struct stat info {};
    if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return test_answer::present;
    }
    // Only "no such entry" frees a name; any other error leaves the question open, and an
    // open question never counts as a free name.
    return errno == ENOENT ? test_answer::absent : test_answer::unanswered;
}

void target_folder::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

} // namespace brimtag
