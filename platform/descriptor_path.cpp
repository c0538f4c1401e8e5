// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_path.h"

#include <array>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace brimtag {

// Asks the kernel by reading the descriptor's link under /proc.
std::string path_of_descriptor(int fd) {
    std::array<char, 64> link{};
    std::snprintf(link.data(), link.size(), "/proc/self/fd/%d", fd);
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(link.data(), target.data(), target.size());
    // readlink cuts a long target silently and adds no NUL, so a full buffer may hold a cut path
    // and is refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    return std::string(target.data(), static_cast<std::size_t>(length));
}

} // namespace brimtag
