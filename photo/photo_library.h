// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When a photo was taken (capture_time.h), read by the program's photo library: the
// metadata library is loaded with it when the first photo asks, so that a start that
// names no file by its capture time (--version, a one-file batch, the window until then)
// never pays for loading it, which alone costs more than a one-file copy.

#include "platform/clock.h"

#include <optional>

namespace brimtag {

// As read_capture_time(fd); nothing, as for a file without a capture time, when the
// library cannot be loaded (standard error then says so, once).
std::optional<local_date_time> read_capture_time_from_library(int fd);

} // namespace brimtag
