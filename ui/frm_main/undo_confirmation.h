// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The question before an undo: how many files of the last copy would go, from which
// folder, and how many stay. Undo goes ahead, Cancel (the default, and Escape) does not.

#include "journal/undo_run.h"

#include <string>

class QWidget;

namespace brimtag {

// "The last copy (2026-12-20 10:08) made 4 files in /home/me/out. Remove the 3 of them
// that are unchanged since? 1 stays: changed since the copy or no longer there."
std::string undo_question_text(const undo_candidate& candidate);

bool confirm_undo(const undo_candidate& candidate, QWidget* parent);

} // namespace brimtag
