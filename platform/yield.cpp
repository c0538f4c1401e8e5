// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/yield.h"

namespace brimtag {
namespace {
yield_hook current_hook = nullptr;
} // namespace

// Replaces the earlier hook rather than chaining to it; nullptr makes yield() do nothing again.
void set_yield_hook(yield_hook hook) {
    current_hook = hook;
}

void yield() {
    if (current_hook != nullptr) {
        current_hook();
    }
}

} // namespace brimtag
