// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace brimtag {

// Which moment the date-time text of a composed name shows: the stamp of the run
// (va_str_DateTimeStrings, the same for every file), or each source file's own time
// formatted by va_str_DateTimeFormat: when it was last changed, or, for a photo, when it
// was taken, its change time where it carries no capture date. The numbers are the
// values the settings file keeps.
enum class stamp_source : std::int32_t {
    start = 0,
    file_changed = 1,
    photo_taken = 2,
};

} // namespace brimtag
