// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The question before an undo: how many files of the last copy would go, from which
// folder, and what becomes of the others. Remove goes ahead, Cancel (the default, and
// Escape) does not.

#include "journal/undo_run.h"

#include <string>

class QWidget;

namespace brimtag {

// "The last copy (2026-12-20 10:08) made 3 files in /home/me/out. Remove the 1 copy that
// is unchanged since it was made? 1 is kept: changed since the copy. 1 is no longer there."
std::string undo_question_text(const undo_candidate& candidate);

bool confirm_undo(const undo_candidate& candidate, QWidget* parent);

} // namespace brimtag
