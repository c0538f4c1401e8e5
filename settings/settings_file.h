// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/history_box.h"
#include "state/text_table.h"

#include <string>

namespace brimtag {

// Reads the counter width, both folders, where the stamp comes from, whether copies are
// verified and the five history lists into the program state.
void Load_Settings();

// Writes the same 186 values back.
void Save_Settings();

// Records the text in the history list when it is new, refills the box from the list and
// sets the box's text (the default text when the given one is empty).
void Update_History(text_table& list, history_box& box, const std::string& text,
                    const std::string& default_text);

} // namespace brimtag
