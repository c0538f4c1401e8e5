// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_way.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

int create_in_place(int folder_fd, const std::string& name, mode_t mode) {
    // O_EXCL: never into an existing file, nor through a symlink planted at the name.
    return ::openat(folder_fd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                    mode);
}

void remove_in_place(int folder_fd, const std::string& name, int fd) {
    struct stat ours {};
    struct stat there {};
    if (::fstat(fd, &ours) == 0 &&
        ::fstatat(folder_fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        ours.st_dev == there.st_dev && ours.st_ino == there.st_ino) {
        ::unlinkat(folder_fd, name.c_str(), 0);
    }
}

} // namespace brimtag
