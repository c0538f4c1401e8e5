// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <ctime>

namespace brimtag {
namespace {
// Gives the local time from the system or from a function set in its place. The pointer has no
// lock, so it is to be set while no other thread asks for the time.
clock_source pinned_clock = nullptr;
} // namespace

local_date_time local_date_time_of(std::time_t moment) {
    std::tm parts{};
    if (localtime_r(&moment, &parts) == nullptr) {
        return {};
    }
    // tm counts years from 1900 and months from 0: 124 and 4 become 2024 and 5.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

local_date_time current_local_date_time() {
    return pinned_clock != nullptr ? pinned_clock() : local_date_time_of(std::time(nullptr));
}

void set_clock_source(clock_source source) {
    pinned_clock = source;
}

} // namespace brimtag
