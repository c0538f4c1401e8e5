// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The counter that is inserted into a composed name. It runs like an odometer: position 1
// is the rightmost and turns fastest; when it passes the last symbol it falls back to the
// first and carries one into the position to its left.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimtag {

class name_counter {
public:
    // figure: the number of positions, 0 or less counting as 1. symbols: t(1) .. t(count).
    name_counter(std::int32_t figure, std::vector<std::string> symbols);

    std::int32_t figure() const { return figure_; }
    std::int32_t count() const { return static_cast<std::int32_t>(symbols_.size()); }

    // One call tries at most this many names plus one.
    std::int64_t search_limit() const {
        return static_cast<std::int64_t>(figure_) * static_cast<std::int64_t>(count());
    }

    // The symbols from the leftmost position to the rightmost. Nothing when the counter
    // cannot give a usable name at all: it has no symbols, or more positions than the
    // longest file name has bytes (such a counter is never built position by position, so
    // a huge figure costs no memory).
    std::optional<std::string> text() const;

    // Moves one step on, calling step() after each position the carry looks at. False when
    // the leftmost position overflowed: every combination has been used.
    bool advance(void (*step)());

private:
    std::int32_t figure_;
    std::vector<std::string> symbols_;
    std::vector<std::int32_t> digits_; // digits_[j - 1] is d(j), from 1 to count
};

} // namespace brimtag
