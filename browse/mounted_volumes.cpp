// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/mounted_volumes.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace brimtag {

namespace {

// Kernel and desktop file systems that hold no user's files.
const std::set<std::string, std::less<>> pseudo_file_systems = {
    "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2",         "configfs",
    "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl",         "hugetlbfs",
    "mqueue",     "nsfs",        "proc",     "pstore",   "ramfs",           "rpc_pipefs",
    "securityfs", "sysfs",       "tmpfs",    "tracefs",  "fuse.gvfsd-fuse", "fuse.portal",
};

// Where a desktop user's drives appear.
const std::vector<std::string> drive_folders = {"/home", "/media", "/mnt", "/run/media"};

// mountinfo writes space, tab, newline and backslash as a backslash and three octal digits.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Example: "my\040disk" has the digits 0, 4, 0, which give 0 * 64 + 4 * 8 + 0 = 32, a
        // space. A backslash without three octal digits after it is kept as it stands.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The slash test keeps "/media2" from counting as under "/media".
bool under(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

// Finds a dot at the start of any path step, so a mount inside a hidden folder is found as well as
// a hidden mount point.
bool hidden_component(const std::string& path) {
    return path.find("/.") != std::string::npos;
}

bool is_drive(const std::string& mount_point, const std::string& type) {
    if (pseudo_file_systems.count(type) != 0 || hidden_component(mount_point)) {
        return false;
    }
    return std::any_of(drive_folders.begin(), drive_folders.end(),
                       [&](const std::string& folder) { return under(mount_point, folder); });
}

} // namespace

std::vector<std::string> volumes_from_mountinfo(std::string_view mountinfo) {
    // The set drops mount points listed twice and gives the volumes a sorted order.
    std::set<std::string> found;
    std::istringstream lines{std::string(mountinfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string part;
        while (fields >> part) {
            parts.push_back(part);
        }
        // The number of optional fields before the "-" varies, so the file system type can only be
        // found as the field after it. The mount point has a fixed place, the fifth field. Lines
        // too short for either are skipped.
        const auto dash = std::find(parts.begin(), parts.end(), "-");
        if (parts.size() < 5 || dash == parts.end() || dash + 1 == parts.end()) {
            continue;
        }
        const std::string mount_point = unescape(parts[4]);
        if (is_drive(mount_point, *(dash + 1))) {
            found.insert(mount_point);
        }
    }
    found.erase("/");
    // The root always comes first, whatever the table says, so the result is never empty.
    std::vector<std::string> volumes{"/"};
    volumes.insert(volumes.end(), found.begin(), found.end());
    return volumes;
}

namespace {

// Holds the replacement table for the whole process; while it is empty, mounted_volumes reads the
// system's own table.
std::string& mount_table_override() {
    static std::string text;
    return text;
}

} // namespace

void override_mount_table(std::string mountinfo) {
    mount_table_override() = std::move(mountinfo);
}

std::vector<std::string> mounted_volumes() {
    if (!mount_table_override().empty()) {
        return volumes_from_mountinfo(mount_table_override());
    }
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    // If the table cannot be opened, the text stays empty and the result is just "/".
    text << in.rdbuf();
    return volumes_from_mountinfo(text.str());
}

std::optional<std::string> volume_of(const std::vector<std::string>& volumes,
                                     std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    const std::string text(path);
    std::optional<std::string> best;
    for (const std::string& volume : volumes) {
        // The root needs its own test: under would look for a second slash right after the first,
        // so "/home" would not count as below "/".
        const bool holds = volume == "/" || under(text, volume) || text == volume + "/";
        // The longest volume that holds the path wins, since mounts nest: with "/" and "/mnt/usb",
        // the path "/mnt/usb/photos" belongs to "/mnt/usb". The order of the volumes does not
        // matter.
        if (holds && (!best || volume.size() > best->size())) {
            best = volume;
        }
    }
    return best;
}

} // namespace brimtag
