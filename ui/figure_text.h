// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brimtag {

// The figure box's text as a whole number: decimal digits with at most one full stop as
// the decimal point, at least one digit, nothing else (no sign, no blanks). A fraction is
// rounded to the nearest whole number, an exact half to the even neighbour (2.5 gives 2,
// 3.5 gives 4, 0.5 gives 0). Nothing for a text that is empty, no such number, or a value
// above the signed 32-bit range; the figure then keeps its value.
std::optional<std::int32_t> figure_from_text(std::string_view text);

} // namespace brimtag
