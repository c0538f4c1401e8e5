// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// A folder only this user can write to; anything else (a symlink, a folder of another
// user, a folder others may write to) is not trusted with the lock.
bool is_private_folder(const std::string& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 022) == 0;
}

std::string runtime_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && is_private_folder(runtime)) {
        return runtime;
    }
    std::string cache;
    if (const char* xdg_cache = std::getenv("XDG_CACHE_HOME");
        xdg_cache != nullptr && xdg_cache[0] == '/') {
        cache = xdg_cache;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        cache = std::string(home) + "/.cache";
    } else {
        return {};
    }
    ::mkdir(cache.c_str(), 0700);
    const std::string folder = cache + "/BrimTag";
    ::mkdir(folder.c_str(), 0700);
    return is_private_folder(folder) ? folder : std::string();
}

} // namespace

std::string instance_lock_path(const std::string& base_name) {
    const std::string folder = runtime_folder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + base_name + ".lock";
}

instance_lock_result acquire_instance_lock(const std::string& base_name) {
    const std::string path = instance_lock_path(base_name);
    if (path.empty()) {
        return instance_lock_result::unavailable;
    }
    // O_NOFOLLOW: a planted symlink must not make us create or lock another file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return instance_lock_result::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? instance_lock_result::held_elsewhere
                                    : instance_lock_result::unavailable;
    }
    // The descriptor stays open for the life of the process; the kernel drops the lock
    // when the process ends, however it ends.
    return instance_lock_result::acquired;
}

} // namespace brimtag
