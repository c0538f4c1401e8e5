// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole run previewed (engine/run_preview.h) in a dialog of its own: a sum above, and a
// row for every selected file with the name it would receive, or why it would not be
// copied. Copy starts the run, Close (or Escape) leaves everything as it was.

#include "engine/run_preview.h"

#include <string>

class QWidget;

namespace brimtag {

enum class preview_answer { close, copy };

// Shows the preview and returns when the dialog is closed.
preview_answer show_run_preview(const run_preview& preview, const std::string& target_folder,
                                QWidget* parent);

// What a file's row says in the second column: the name it would receive, or why it would
// not be copied; a stamp that stands in for a missing capture date is said after it.
// Escaped for display already (text/display_text.h).
std::string preview_name_text(const previewed_file& file);

// "3 files would be copied into /home/me/out, 1 would not. Nothing has been created yet."
std::string preview_sum_text(const run_preview& preview, const std::string& target_folder);

} // namespace brimtag
