// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What tells a file the run created from whatever bears its name later: the file system
// and inode it lives at, its size and its modification time. An undo removes a file only
// while all four are still what the run left.

#include <cstdint>
#include <sys/stat.h>

namespace brimtag {

struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime_seconds = 0;
    std::int64_t mtime_nanoseconds = 0; // 0 to 999,999,999

    bool operator==(const file_identity&) const = default;
};

file_identity identity_of(const struct stat& info);

} // namespace brimtag
