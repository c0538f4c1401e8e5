// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_way.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace brimtag {

const char* copy_way_name(copy_way way) {
    switch (way) {
    case copy_way::unnamed_file:
        return "unnamed file";
    case copy_way::hidden_rename:
        return "hidden name, renamed";
    case copy_way::hidden_link:
        return "hidden name, linked";
    case copy_way::in_place:
        return "in place";
    }
    return "?";
}

int create_unnamed(int folder_fd, mode_t mode) {
    return ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool unnamed_unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

int link_unnamed(int temp_fd, int folder_fd, const std::string& name) {
    // Recent kernels link an unnamed file by its descriptor alone (AT_EMPTY_PATH) when the
    // caller may; others answer ENOENT, and then the link goes through /proc.
    const int outcome = ::linkat(temp_fd, "", folder_fd, name.c_str(), AT_EMPTY_PATH);
    if (outcome == 0 || errno != ENOENT) {
        return outcome;
    }
    std::array<char, 64> proc_path{};
    std::snprintf(proc_path.data(), proc_path.size(), "/proc/self/fd/%d", temp_fd);
    return ::linkat(AT_FDCWD, proc_path.data(), folder_fd, name.c_str(), AT_SYMLINK_FOLLOW);
}

} // namespace brimtag
