// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/batch_result.h"

namespace brimtag {

// With a desktop session, the message box (title the executable's base name, a warning or
// an information icon, OK and Help); without one, the text on standard output. Returns
// when the box is closed.
void show_batch_result(const batch_result& result);

} // namespace brimtag
