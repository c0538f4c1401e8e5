// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_location.h"

#include "platform/program_location.h"
#include "platform/user_folders.h"
#include "text/file_helpers.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool writable_folder(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK) == 0;
}

// An installed program sits in <prefix>/bin with its help document in
// <prefix>/share/brimtag/. Its folder belongs to the package manager even where this
// user may write into it (root), so it is never taken for a portable copy's.
bool installed_program_folder(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || folder.compare(slash, std::string::npos, "/bin") != 0) {
        return false;
    }
    return exists(join_path(folder.substr(0, slash), "share/brimtag/brimtag.html"));
}

// A file beside the program that this user can use: one to read only must be readable;
// one that is also saved must be readable and replaceable (its folder writable), unless
// it is the user's own (a file the user made read-only is loaded and left as it is). A
// file of root's left by one run as root is none of these, and counts as absent.
bool usable_beside(const std::string& path, const std::string& folder, file_use use) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        // A dangling link: the save creates the file it names.
        return S_ISLNK(info.st_mode) && errno == ENOENT && use == file_use::read_and_saved;
    }
    return use == file_use::read_only || writable_folder(folder) ||
           (::stat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid());
}

} // namespace

std::string user_config_folder() {
    const std::string config = xdg_base_folder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) {
        return {};
    }
    return join_path(config, "BrimTag");
}

std::string locate_program_file(const std::string& file_name, file_use use) {
    const std::string folder = program_folder();
    const std::string beside = join_path(folder, file_name);
    if (!folder.empty() &&
        (usable_beside(beside, folder, use) ||
         (!exists(beside) && writable_folder(folder) && !installed_program_folder(folder)))) {
        return beside;
    }
    const std::string config = user_config_folder();
    if (config.empty()) {
        return beside;
    }
    return join_path(config, file_name);
}

bool make_parent_folders(const std::string& path) {
    const std::size_t last_slash = path.rfind('/');
    if (last_slash == std::string::npos || last_slash == 0) {
        return true;
    }
    return make_private_folders(path.substr(0, last_slash));
}

std::string settings_file_path() {
    return locate_program_file(executable_base_name() + ".ini", file_use::read_and_saved);
}

std::string caption_file_path() {
    return locate_program_file("Label.ini", file_use::read_only);
}

} // namespace brimtag
