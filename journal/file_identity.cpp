// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/file_identity.h"

namespace brimtag {

file_identity identity_of(const struct stat& info) {
    file_identity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    identity.mtime_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.mtime_nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return identity;
}

} // namespace brimtag
