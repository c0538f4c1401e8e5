#include "settings/settings_location.h"

#include "platform/program_location.h"
#include "settings/caption_file.h"
#include "settings/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimtag {
namespace {

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> scratch(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool writable_folder(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

std::string user_config_folder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        return joined(config, "BrimTag");
    }
    const std::string home = home_folder();
    if (home.empty()) {
        return {};
    }
    return joined(joined(home, ".config"), "BrimTag");
}

std::string locate_program_file(const std::string& file_name) {
    const std::string folder = program_folder();
    const std::string beside = joined(folder, file_name);
    if (!folder.empty() && (exists(beside) || writable_folder(folder))) {
        return beside;
    }
    const std::string config = user_config_folder();
    if (config.empty()) {
        return beside;
    }
    return joined(config, file_name);
}

bool make_parent_folders(const std::string& path) {
    const std::size_t last_slash = path.rfind('/');
    if (last_slash == std::string::npos || last_slash == 0) {
        return true;
    }
    const std::string parent = path.substr(0, last_slash);
    for (std::size_t at = parent.find('/', 1);; at = parent.find('/', at + 1)) {
        const std::string step = at == std::string::npos ? parent : parent.substr(0, at);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (at == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string settings_file_path() {
    return locate_program_file(executable_base_name() + ".ini");
}

std::string caption_file_path() {
    return locate_program_file("Label.ini");
}

} // namespace brimtag
