// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a copy run is under way, for the closing of the window.
//
// The run yields to window events between its steps, so the window can be closed in the
// middle of it: by its close button, by File -> Exit, or by SIGTERM, SIGHUP or SIGINT at
// a logout or a kill. Form_Unload then saves the settings as on every close, and the
// program ends there and then instead of copying on with no window: the copy in progress
// is abandoned (its temporary file removed; no file ever bears a composed name before
// its data is complete), and the files after it are not started.

#include "engine/copy_scope.h"

#include <optional>

namespace brimtag {

// Counts the Run_Copy calls under way (a run started from a yield of another nests). The
// outermost one hands the copies the record by which end_program_if_copying finds their
// hidden temporary files.
class copy_run_scope {
public:
    copy_run_scope();
    ~copy_run_scope();
    copy_run_scope(const copy_run_scope&) = delete;
    copy_run_scope& operator=(const copy_run_scope&) = delete;

private:
    std::optional<copy_scope> cleanup_;
};

bool copy_run_in_progress();

// Called once the window has been unloaded: ends the program at once, with the status of
// a closed window, when a copy run is under way; otherwise does nothing.
void end_program_if_copying() noexcept;

} // namespace brimtag
