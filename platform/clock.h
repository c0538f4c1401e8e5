// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

namespace brimtag {

// A local date and time to the second, as the user's clock shows it.
struct local_date_time {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    bool operator==(const local_date_time&) const = default;
};

// That moment in the local time of the process's time zone (TZ); all zero when it has none.
local_date_time local_date_time_of(std::time_t moment);

using clock_source = local_date_time (*)();

// The present local date and time; tests pin it with set_clock_source.
local_date_time current_local_date_time();

// Replaces the system clock (nullptr restores it).
void set_clock_source(clock_source source);

} // namespace brimtag
