// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/text_table.h"

namespace brimtag {

// Builds and grows the table; an upper below lower, as 1 to 0, gives one that exists without
// elements.
text_table::text_table(int lower, int upper)
    : exists_(true), lower_(lower),
      items_(upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0) {}

void text_table::reset_to_one_empty() {
    exists_ = true;
    lower_ = 0;
    items_.assign(1, std::string());
}

// A table never built starts at index 0.
void text_table::append(std::string text) {
    exists_ = true;
    items_.push_back(std::move(text));
}

void text_table::reserve_more(std::size_t count) {
    items_.reserve(items_.size() + count);
}

} // namespace brimtag
