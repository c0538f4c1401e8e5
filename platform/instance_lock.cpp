// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimtag {
namespace {

// A folder of that user, not a symlink, that nobody else may write to.
bool is_private_folder(const std::string& folder, uid_t uid) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
           (info.st_mode & 022) == 0;
}

// A folder on the way (the home, its .cache), which may be reached through a symlink the
// user made: what it leads to belongs to the user or to root and takes nobody else's
// writes, so no other user can swap the folders below it.
bool is_closed_folder(const std::string& folder, uid_t uid) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_uid == uid || info.st_uid == 0) && (info.st_mode & 022) == 0;
}

std::string password_home(uid_t uid) {
    std::vector<char> scratch(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

std::string folder_under_home(uid_t uid, std::string home, std::string& problem) {
    if (home.empty()) {
        problem = "the password database gives no home folder";
        return {};
    }
    if (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    const std::string cache = (home == "/" ? std::string() : home) + "/.cache";
    const std::string folder = cache + "/BrimTag";
    if (!is_closed_folder(home, uid)) {
        problem = "the home folder " + home + " is missing or others may write to it";
        return {};
    }
    ::mkdir(cache.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    if (!is_closed_folder(cache, uid) || !is_private_folder(folder, uid)) {
        problem = folder + " is not a private folder of this user";
        return {};
    }
    return folder;
}

std::string lock_folder(std::string& problem) {
    return instance_lock_folder(::geteuid(), "/run/user", password_home(::geteuid()), problem);
}

} // namespace

std::string instance_lock_folder(uid_t uid, const std::string& runtime_root,
                                 const std::string& home, std::string& problem) {
    if (const char* chosen = std::getenv("BRIMTAG_LOCK_FOLDER"); chosen != nullptr) {
        if (chosen[0] == '/' && is_private_folder(chosen, uid)) {
            return chosen;
        }
        problem = std::string("BRIMTAG_LOCK_FOLDER (") + chosen +
                  ") is not a private folder of this user";
        return {};
    }
    const std::string runtime = runtime_root + "/" + std::to_string(uid);
    if (is_private_folder(runtime, uid)) {
        return runtime;
    }
    std::string why_not_home;
    std::string folder = folder_under_home(uid, home, why_not_home);
    if (folder.empty()) {
        problem = runtime + " is not this user's runtime folder, and " + why_not_home;
    }
    return folder;
}

std::string instance_lock_path(const std::string& base_name) {
    std::string problem;
    const std::string folder = lock_folder(problem);
    return folder.empty() ? std::string() : folder + "/" + base_name + ".lock";
}

instance_lock_result acquire_instance_lock_in(const std::vector<std::string>& folders,
                                              const std::string& base_name, std::string& problem) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string path = folders[i] + "/" + base_name + ".lock";
        // O_NOFOLLOW: a planted symlink must not make us create or lock another file.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
        }
        if (error == EWOULDBLOCK) {
            return instance_lock_result::held_elsewhere;
        }
        if (error != 0 && i == 0) {
            problem = path + " cannot be " + (fd < 0 ? "opened" : "locked") + " (" +
                      std::strerror(error) + ")";
            return instance_lock_result::unavailable;
        }
        // A further lock that cannot be had is no matter: the first one is held. Each
        // descriptor stays open for the life of the process; the kernel drops the lock when
        // the process ends, however it ends.
    }
    return instance_lock_result::acquired;
}

instance_lock_result acquire_instance_lock(const std::string& base_name, std::string& problem) {
    const std::string folder = lock_folder(problem);
    if (folder.empty()) {
        return instance_lock_result::unavailable;
    }
    std::vector<std::string> folders{folder};
    // A start of this user from before the runtime folder existed (a cron job while no
    // session was open) holds its lock under the home: that one is taken too, so that it
    // is met. Not beside a folder named for a sandbox.
    if (std::getenv("BRIMTAG_LOCK_FOLDER") == nullptr) {
        std::string ignored;
        const std::string home =
            folder_under_home(::geteuid(), password_home(::geteuid()), ignored);
        if (!home.empty() && home != folder) {
            folders.push_back(home);
        }
    }
    return acquire_instance_lock_in(folders, base_name, problem);
}

} // namespace brimtag
