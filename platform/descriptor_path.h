// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// Where what the descriptor is open on stands now, as the kernel gives it
// (/proc/self/fd): symlinks resolved, followed by " (deleted)" once it was removed. Empty
// where /proc cannot tell.
std::string path_of_descriptor(int fd);

} // namespace brimtag
