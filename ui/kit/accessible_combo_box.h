// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Screen readers name a combo box by its accessible name (or the label it is the buddy of),
// and read its text as its value. Qt's own interface on this platform gives the text as the
// name too, so a figure box would be announced as "1" and both pattern boxes as "*.*":
// this one replaces it for every combo box of the program.

namespace brimtag {

// Installs the interface once; every combo box created afterwards, or asked for later,
// uses it.
void use_named_combo_boxes();

} // namespace brimtag
