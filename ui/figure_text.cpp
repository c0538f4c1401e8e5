// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/figure_text.h"

#include <algorithm>
#include <limits>

namespace brimtag {

namespace {

bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the fraction's digits round the whole part up: above one half always, exactly
// one half only when the whole part is odd.
bool rounds_up(std::string_view fraction, bool whole_is_odd) {
    if (fraction.empty() || fraction.front() < '5') {
        return false;
    }
    if (fraction.front() > '5') {
        return true;
    }
    const bool above_half =
        std::any_of(fraction.begin() + 1, fraction.end(), [](char c) { return c != '0'; });
    return above_half || whole_is_odd;
}

} // namespace

std::optional<std::int32_t> figure_from_text(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!all_digits(whole) || !all_digits(fraction) || (whole.empty() && fraction.empty())) {
        return std::nullopt; // also a second full stop, which is no digit
    }
    // The whole part exactly, digit by digit, stopping as soon as it cannot fit.
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char c : whole) {
        value = value * 10 + (c - '0');
        if (value > highest) {
            return std::nullopt;
        }
    }
    if (rounds_up(fraction, value % 2 == 1)) {
        ++value;
    }
    if (value > highest) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace brimtag
