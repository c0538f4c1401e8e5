// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The front and rear texts a run takes (the boxes' texts, in use or not), put in place for
// a preview and the state's own texts given back when it ends. Nothing can run in
// between: a preview does not yield.

#include "state/mod_brimtag.h"

#include <string>
#include <utility>

namespace brimtag {

class run_texts_in_place {
public:
    run_texts_in_place(std::string front, std::string rear)
        : kept_front_(std::exchange(va_str_AddText_Front, std::move(front))),
          kept_rear_(std::exchange(va_str_AddText_Rear, std::move(rear))) {}
    ~run_texts_in_place() {
        va_str_AddText_Front = std::move(kept_front_);
        va_str_AddText_Rear = std::move(kept_rear_);
    }
    run_texts_in_place(const run_texts_in_place&) = delete;
    run_texts_in_place& operator=(const run_texts_in_place&) = delete;

private:
    std::string kept_front_;
    std::string kept_rear_;
};

} // namespace brimtag
