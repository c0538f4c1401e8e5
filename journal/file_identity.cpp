// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/file_identity.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace brimtag {

// Reduces what the kernel reports about a file to the numbers a journal keeps, and compares a
// recorded set with a present one. Both conversions fill the fields in the same form, so an
// identity taken from fstat can be held against one from statx. read_identity goes through statx,
// the only one of the two that can carry a birth time. The full comparison is led by the record: a
// time the record lacks is not asked of the file now.
file_identity identity_of(const struct stat& info) {
    file_identity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    // st_size is signed; a negative value cast as it stands would become a huge size.
    identity.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    identity.mtime_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.mtime_nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    identity.has_change_time = true;
    identity.ctime_seconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    identity.ctime_nanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return identity;
}

file_identity identity_of(const struct statx& info) {
    file_identity identity;
    // statx gives the device as two numbers; makedev joins them into the form st_dev has, without
    // which the two conversions would disagree about the same file.
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    identity.size = info.stx_size;
    identity.mtime_seconds = info.stx_mtime.tv_sec;
    identity.mtime_nanoseconds = info.stx_mtime.tv_nsec;
    identity.has_change_time = true;
    identity.ctime_seconds = info.stx_ctime.tv_sec;
    identity.ctime_nanoseconds = info.stx_ctime.tv_nsec;
    // The mask says which fields the kernel really filled; without this bit the birth time must
    // not be read as a time.
    identity.has_birth_time = (info.stx_mask & STATX_BTIME) != 0;
    if (identity.has_birth_time) {
        identity.btime_seconds = info.stx_btime.tv_sec;
        identity.btime_nanoseconds = info.stx_btime.tv_nsec;
    }
    return identity;
}

bool read_identity(int folder_fd, const char* name, file_identity& identity, mode_t& mode) {
    struct statx info {};
    // statx accepts an empty name only with AT_EMPTY_PATH, and then describes folder_fd itself.
    const int flags =
        AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(folder_fd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return false;
    }
    identity = identity_of(info);
    mode = info.stx_mode;
    return true;
}

bool is_same_inode(const file_identity& recorded, const file_identity& now) {
    return recorded.device == now.device && recorded.inode == now.inode;
}

bool is_same_file(const file_identity& recorded, const file_identity& now) {
    if (recorded.device != now.device || recorded.inode != now.inode || recorded.size != now.size ||
        recorded.mtime_seconds != now.mtime_seconds ||
        recorded.mtime_nanoseconds != now.mtime_nanoseconds) {
        return false;
    }
    if (recorded.has_change_time &&
        (!now.has_change_time || recorded.ctime_seconds != now.ctime_seconds ||
         recorded.ctime_nanoseconds != now.ctime_nanoseconds)) {
        return false;
    }
    // A birth time recorded and none given now: the file system changed under the name.
    return !recorded.has_birth_time ||
           (now.has_birth_time && recorded.btime_seconds == now.btime_seconds &&
            recorded.btime_nanoseconds == now.btime_nanoseconds);
}

} // namespace brimtag
