// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/target_folder.h"

#include "platform/errno_sets.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimtag {

// Keeps a descriptor, the path it was opened by and a lazily read device and inode in step: open()
// drops all three before trying a different path, so a failed open leaves no folder held. reopen()
// compares that identity with a fresh stat and falls back to open(), while entry_test() looks
// names up relative to the descriptor.
test_answer target_folder::open(const std::string& path, std::error_code& error) {
    error.clear();
    if (is_open() && path == path_) {
        return test_answer::present;
    }
    fd_.reset();
    path_.clear();
    identified_ = false;
    // c_str() ends at an embedded NUL for the system call, so "/a\0b" would open "/a" instead.
    if (path.find('\0') != std::string::npos) {
        error = std::make_error_code(std::errc::invalid_argument);
        return test_answer::absent;
    }
    // O_PATH needs no read permission on the folder itself, and is enough for fstat and fstatat.
    fd_.reset(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.is_open()) {
        error = std::error_code(errno, std::system_category());
        return nothing_there(errno) ? test_answer::absent : test_answer::unanswered;
    }
    path_ = path;
    return test_answer::present;
}

test_answer target_folder::reopen(const std::string& path, std::error_code& error) {
    if (is_open() && path == path_) {
        dev_t device = 0;
        ino_t inode = 0;
        struct stat now {};
        if (identity(device, inode) && ::stat(path.c_str(), &now) == 0 && now.st_dev == device &&
            now.st_ino == inode) {
            error.clear();
            return test_answer::present;
        }
        // Without this, open() would find the same path still held and answer present for the old
        // folder.
        fd_.reset(); // the path leads elsewhere now, or nowhere
    }
    return open(path, error);
}

bool target_folder::identity(dev_t& device, ino_t& inode) const {
    // A held descriptor keeps its inode from being reused, so the cached pair stays valid until
    // open() clears the flag.
    if (!identified_) {
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0) {
            return false;
        }
        identified_ = true;
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    device = device_;
    inode = inode_;
    return true;
}

test_answer target_folder::entry_test(const std::string& name, std::error_code& error) const {
    error.clear();
    struct stat info {};
    if (::fstatat(fd_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return test_answer::present;
    }
    // Only "no such entry" frees a name; any other error leaves the question open, and an
    // open question never counts as a free name.
    if (errno == ENOENT) {
        return test_answer::absent;
    }
    error = std::error_code(errno, std::system_category());
    return test_answer::unanswered;
}

} // namespace brimtag
