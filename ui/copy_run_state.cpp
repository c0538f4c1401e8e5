// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/copy_run_state.h"

#include "platform/exit_status.h"
#include "platform/signal_cleanup.h"

#include <cstdio>
#include <cstdlib>

namespace brimtag {

namespace {
int runs_under_way = 0;
// The hidden temporary files of the copies under way. The program may end in the middle
// of a copy by _Exit, which runs no destructor, so the copies' own cleanup never comes.
signal_cleanup temporaries;
} // namespace

copy_run_scope::copy_run_scope() {
    if (runs_under_way++ == 0) {
        cleanup_.emplace(nullptr, &temporaries);
    }
}

copy_run_scope::~copy_run_scope() {
    cleanup_.reset();
    --runs_under_way;
}

bool copy_run_in_progress() {
    return runs_under_way > 0;
}

void end_program_if_copying() noexcept {
    if (runs_under_way == 0) {
        return;
    }
    // The unnamed temporary file goes with the process; a hidden named one is removed
    // here. Nothing else is pending: the settings were written and closed by Form_Unload.
    temporaries.remove_all();
    std::fflush(nullptr);
    // No return into the run that yielded to this close: it would copy on.
    std::_Exit(exit_done);
}

} // namespace brimtag
