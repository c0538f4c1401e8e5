// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// The process's exit status, as the README documents it.
enum exit_status : int {
    exit_done = 0,           // "BrimTag done...", or the window was closed
    exit_errors = 1,         // "Error" with lines
    exit_guard = 2,          // the run ended through Main's guard: nothing copied, no message
    exit_other_instance = 3, // another instance was running
    exit_no_desktop = 4,     // the window was asked for without a desktop session
    exit_write_error = 5,    // the report could not be written to standard output (the
                             // copies themselves are as the run made them)
};

} // namespace brimtag
