// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

// Lists a folder in steps: the constructor opens it, and each read_some call takes the next
// entries from the same stream, which the destructor closes. An entry must pass the name pattern
// first and then the attribute filter, so a name that does not match costs no file system query.
// Attributes are looked up relative to the open folder's descriptor, not by a rebuilt path.
std::optional<file_attributes> attributes_of(int folder_fd, const char* name) {
    file_attributes attributes;
    attributes.hidden = name[0] == '.';
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, 0) != 0) {
        // A symlink that leads nowhere is listed as a system entry.
        attributes.system = true;
        return attributes;
    }
    if (S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    attributes.regular = S_ISREG(info.st_mode);
    attributes.system = !attributes.regular;
    attributes.read_only =
        attributes.regular && ::faccessat(folder_fd, name, W_OK, AT_EACCESS) != 0;
    return attributes;
}

file_reading::file_reading(const std::string& folder, std::string_view pattern,
                           const attribute_filter& filter)
    : pattern_(pattern), filter_(filter) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // On success the stream owns the descriptor and closedir releases both; on failure the
        // descriptor is still ours to close.
        dir_ = ::fdopendir(fd);
        if (dir_ == nullptr) {
            ::close(fd);
        }
    }
}

file_reading::~file_reading() {
    if (dir_ != nullptr) {
        ::closedir(dir_);
    }
}

bool file_reading::read_some(int count, std::vector<std::string>& names) {
    if (dir_ == nullptr) {
        return false;
    }
    // The count limits entries read, not names added, so a call may add nothing and still return
    // true. When the last entry is also the last one counted, the end shows only in the next call.
    for (int read = 0; read < count; ++read) {
        const dirent* entry = ::readdir(dir_);
        if (entry == nullptr) {
            return false;
        }
        const char* name = entry->d_name;
        const bool dots =
            name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dots && pattern_.matches(name)) {
            const std::optional<file_attributes> attributes = attributes_of(::dirfd(dir_), name);
            if (attributes && admitted(*attributes, filter_)) {
                names.emplace_back(name);
            }
        }
    }
    return true;
}

} // namespace brimtag
