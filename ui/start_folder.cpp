// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/start_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

namespace {

// A null, empty or relative path fails before stat runs; stat follows symbolic links, so a link to
// a folder passes.
bool is_folder(const char* path) {
    struct stat info {};
    return path != nullptr && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string first_start_folder() {
    if (const char* home = std::getenv("HOME"); is_folder(home)) {
        return home;
    }
    // Also tried when HOME is set but fails is_folder; returning a string copies pw_dir out of
    // storage getpwuid may overwrite.
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && is_folder(entry->pw_dir)) {
        return entry->pw_dir;
    }
    return "/";
}

} // namespace brimtag
