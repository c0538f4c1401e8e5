// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimtag {

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // Backs the strings that entry points to, pw_dir included, so it has to live until the path is
    // copied into the result.
    std::vector<char> scratch(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user id without an entry also returns 0, with found left null.
    if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

std::string xdg_base_folder(const char* variable, const char* fallback_under_home) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    std::string home = home_folder();
    if (home.empty()) {
        return {};
    }
    // A home of "/" gives "/.config", not "//.config".
    if (home.back() != '/') {
        home += '/';
    }
    return home + fallback_under_home;
}

bool make_private_folders(const std::string& folder) {
    // The search starts after the leading slash, so "/a/b" makes "/a" and then "/a/b", parents
    // first.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string step = at == std::string::npos ? folder : folder.substr(0, at);
        // EEXIST passes for a file as well as a folder; the stat at the end tells them apart.
        if (!step.empty() && ::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (at == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace brimtag
