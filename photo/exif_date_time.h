// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

#include <optional>
#include <string_view>

namespace brimtag {

// An EXIF date and time, "2024:05:01 10:20:30", as the camera wrote it: its own local
// time, since EXIF keeps no time zone with these fields. Dashes in the date and a "T"
// before the time are taken too, as some writers put them; a trailing NUL or blanks are
// passed over. Nothing for a text that is no real date and time: the blank or zero
// "0000:00:00 00:00:00" of a camera whose clock was never set, 31 April, 24:00:00.
std::optional<local_date_time> read_exif_date_time(std::string_view text);

} // namespace brimtag
