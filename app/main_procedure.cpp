// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_procedure.h"

#include "app/window_library.h"
#include "batch/batch_mode.h"
#include "platform/command_line.h"
#include "platform/desktop_session.h"
#include "platform/exit_status.h"
#include "platform/instance_lock.h"
#include "platform/program_location.h"
#include "platform/window_raise.h"
#include "state/mod_brimtag.h"

#include <cstdio>
#include <optional>

namespace brimtag {

int Main() {
    if (const std::optional<int> answered = answer_help_or_version()) {
        return *answered;
    }
    // The previous-instance test comes before the command line is looked at, so no batch
    // ever runs beside an open window. The instance that gives way says so: a script or a
    // file manager that starts many batches at once must learn that this one copied
    // nothing.
    const std::string name = executable_base_name();
    std::string lock_problem;
    const instance_lock_result lock = acquire_instance_lock(name, lock_problem);
    if (lock == instance_lock_result::unavailable) {
        // Without a private place the test cannot tell; the start goes on, as a start with
        // no other instance does, and says once that it could not look.
        std::fprintf(stderr,
                     "%s: no private folder for the lock against a second %s (%s); this one "
                     "runs without it\n",
                     name.c_str(), name.c_str(), lock_problem.c_str());
    }
    if (lock == instance_lock_result::held_elsewhere) {
        // Started without arguments at the desktop while the window runs: that window
        // comes to the front, as a desktop program's second start does.
        if (command_line_arguments().empty() && has_desktop_session() &&
            ask_running_window_to_raise(name)) {
            std::fprintf(stderr,
                         "%s: %s is already running for this user; its window was brought "
                         "to the front (exit status 3)\n",
                         name.c_str(), name.c_str());
        } else {
            std::fprintf(stderr,
                         "%s: another %s is running for this user; nothing was copied "
                         "(exit status 3)\n",
                         name.c_str(), name.c_str());
        }
        return exit_other_instance;
    }
    Init_Tables();
    // Only a start without any argument opens the window. The shell hands every argument
    // over whole, so a command line of blank arguments ("", "   ", an empty "$F") is a
    // batch too, whose blank arguments are passed over.
    if (!command_line_arguments().empty()) {
        return run_batch_mode(show_batch_result_from_library);
    }
    return run_window_from_library().value_or(exit_no_desktop);
}

} // namespace brimtag
