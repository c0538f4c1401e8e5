// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <ctime>

namespace brimtag {
namespace {
clock_source pinned_clock = nullptr;

local_date_time system_local_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (localtime_r(&now, &parts) == nullptr) {
        return {};
    }
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}
} // namespace

local_date_time current_local_date_time() {
    return pinned_clock != nullptr ? pinned_clock() : system_local_date_time();
}

void set_clock_source(clock_source source) {
    pinned_clock = source;
}

} // namespace brimtag
