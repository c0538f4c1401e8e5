// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace brimtag {

// What a composed name inserts between the front and the rear text: the counter in one of
// three symbol sets, or the date-time text. The numbers are the option buttons' indices.
enum class add_text_type : std::int32_t {
    digits = 0,
    capitals = 1,
    small_letters = 2,
    date_time = 3,
};

} // namespace brimtag
