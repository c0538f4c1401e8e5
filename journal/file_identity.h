// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What tells a file the run created from whatever bears its name later: the file system
// and inode it lives at, its size, its modification time, and the two times only the
// kernel sets: the change time, read after the copy took its name (every later change of
// the file, its name, links or permissions moves it on), and the birth time where the
// file system keeps one. A new file that reuses a removed copy's inode, with its size and
// modification time given by `touch -d` or `cp -p`, differs in both. An undo removes a
// file only while all of them are still what the run left.
//
// Journals written before the change and birth times were recorded lack them; such a file
// is compared by the first four alone (has_change_time false).

#include <cstdint>
#include <sys/stat.h>

namespace brimtag {

struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtime_seconds = 0;
    std::int64_t mtime_nanoseconds = 0; // 0 to 999,999,999
    bool has_change_time = false;
    std::int64_t ctime_seconds = 0;
    std::int64_t ctime_nanoseconds = 0;
    bool has_birth_time = false; // the file system keeps one and statx gave it
    std::int64_t btime_seconds = 0;
    std::int64_t btime_nanoseconds = 0;

    bool operator==(const file_identity&) const = default;
};

// From fstat and its kin: everything but the birth time.
file_identity identity_of(const struct stat& info);
// From statx: the birth time too where the file system gives one.
file_identity identity_of(const struct statx& info);

// The identity of what bears that name in the folder, symlinks not followed (or of the
// descriptor itself, with an empty name); false with errno set when it cannot be read.
bool read_identity(int folder_fd, const char* name, file_identity& identity, mode_t& mode);

// Whether the file now is the one recorded: what the record holds is compared, so a
// record of an older journal is compared by inode, size and modification time alone.
bool is_same_file(const file_identity& recorded, const file_identity& now);
// For a copy noted before its first byte (a partial line): its device and inode alone.
bool is_same_inode(const file_identity& recorded, const file_identity& now);

} // namespace brimtag
