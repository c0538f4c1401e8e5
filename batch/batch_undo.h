// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/batch_result.h"

namespace brimtag {

// brimtag --undo: the last run not undone yet is taken back (journal/undo_run.h), and the
// undo is reported as a run is: "BrimTag undo done: 3 removed, 0 kept", or "Error" with the
// count and one line for each file kept and why, or why the journal was refused.
batch_result undo_last_run();

} // namespace brimtag
