// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browse/file_filter.h"

#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// The files of one folder that a file list shows: every entry but "." and ".." and the
// folders, whose name matches the pattern and whose attributes the filter admits. The
// folder is read a few entries at a time, so a caller can let other work run in between
// (a folder may hold 100,000 files); names come in the folder's own order.
class file_reading {
public:
    file_reading(const std::string& folder, std::string_view pattern,
                 const attribute_filter& filter);
    ~file_reading();
    file_reading(const file_reading&) = delete;
    file_reading& operator=(const file_reading&) = delete;

    // False when the folder could not be opened; it then reads as empty.
    bool is_open() const { return dir_ != nullptr; }

    // Reads up to count entries and appends the admitted names to names. False once the
    // folder has been read to its end.
    bool read_some(int count, std::vector<std::string>& names);

private:
    DIR* dir_ = nullptr;
    name_pattern pattern_;
    attribute_filter filter_;
};

// What the flags need to know about one entry of an open folder; nothing for a folder,
// which a file list never shows.
std::optional<file_attributes> attributes_of(int folder_fd, const char* name);

} // namespace brimtag
