// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/folder_reading.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

// Turns folder texts into one plain form and lists a folder's visible subfolders in a fixed order.
// read_subfolders collects the names in directory order and sorts them with name_before once the
// folder is closed. Failure to open gives no value, which differs from the empty list of a folder
// without subfolders.
std::optional<std::string> plain_folder(const std::string& text) {
    if (text.empty() || text.front() != '/') {
        return std::nullopt;
    }
    std::string plain = std::filesystem::path(text).lexically_normal().string();
    // Normalizing keeps a final slash: "/a/b/../" becomes "/a/" and only here "/a". The size test
    // spares the root.
    while (plain.size() > 1 && plain.back() == '/') {
        plain.pop_back();
    }
    return plain;
}

bool name_before(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    const auto different =
        std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
        });
    // One name is a prefix of the other, letter case aside: the shorter goes first. At equal
    // length the raw bytes decide, so "Ab" comes before "ab" and only identical names compare as
    // equal.
    if (different.first == a.end() || different.second == b.end()) {
        if (a.size() != b.size()) {
            return a.size() < b.size();
        }
        return a < b;
    }
    // Compared as unsigned, bytes of non-ASCII characters sort after all ASCII ones.
    return lower(static_cast<unsigned char>(*different.first)) <
           lower(static_cast<unsigned char>(*different.second));
}

std::optional<std::vector<std::string>> read_subfolders(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') {
            continue;
        }
        bool is_folder = entry->d_type == DT_DIR;
        // The directory entry does not tell what a link leads to, and some file systems report no
        // type at all; both need a stat that follows links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            is_folder = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (is_folder) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), name_before);
    return names;
}

} // namespace brimtag
