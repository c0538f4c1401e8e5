// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one entry of the program's photo library (photo_library.h), by name and type.

#include "platform/clock.h"

namespace brimtag {

// read_capture_time(fd): true with the time written to `taken`, false for none.
using photo_capture_time_entry = bool(int fd, local_date_time* taken);
inline constexpr const char* photo_capture_time_name = "brimtag_photo_read_capture_time";

} // namespace brimtag
