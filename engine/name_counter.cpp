// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/name_counter.h"

#include "engine/compose_name.h"

namespace brimtag {

// Digits are kept rightmost position first, as one-based symbol numbers: advance() carries upward
// through them and text() reads them backwards. A figure above longest_name leaves digits_ empty,
// which makes both refuse.
name_counter::name_counter(std::int32_t figure, std::vector<std::string> symbols)
    : figure_(figure <= 0 ? 1 : figure), symbols_(std::move(symbols)) {
    if (static_cast<std::size_t>(figure_) <= longest_name) {
        digits_.assign(static_cast<std::size_t>(figure_), 1);
    }
}

std::optional<std::string> name_counter::text() const {
    if (symbols_.empty() || digits_.empty()) {
        return std::nullopt;
    }
    std::string text;
    for (auto d = digits_.rbegin(); d != digits_.rend(); ++d) {
        text += symbols_[static_cast<std::size_t>(*d - 1)];
    }
    return text;
}

bool name_counter::advance(void (*step)()) {
    if (digits_.empty()) {
        return false;
    }
    const std::int32_t last = count();
    digits_[0] += 1;
    // With ten symbols, {10, 1} becomes {11, 1}, then {1, 2}. The loop goes on without a carry, so
    // step() still runs for the higher positions.
    for (std::size_t j = 0; j < digits_.size(); ++j) {
        if (digits_[j] > last) {
            if (j + 1 == digits_.size()) {
                // The leftmost digit stays at count + 1, past the symbols, so text() must not be
                // called after this.
                return false;
            }
            digits_[j] = 1;
            digits_[j + 1] += 1;
        }
        step();
    }
    return true;
}

} // namespace brimtag
