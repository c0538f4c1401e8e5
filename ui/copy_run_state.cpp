#include "ui/copy_run_state.h"

#include "engine/safe_copy.h"
#include "platform/exit_status.h"

#include <cstdio>
#include <cstdlib>

namespace brimtag {

namespace {
int runs_under_way = 0;
} // namespace

copy_run_scope::copy_run_scope() {
    ++runs_under_way;
}

copy_run_scope::~copy_run_scope() {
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
    remove_temporary_copy();
    std::fflush(nullptr);
    // No return into the run that yielded to this close: it would copy on.
    std::_Exit(exit_done);
}

} // namespace brimtag
