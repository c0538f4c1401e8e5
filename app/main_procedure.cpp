#include "app/main_procedure.h"

#include "app/show_batch_result.h"
#include "batch/batch_mode.h"
#include "platform/command_line.h"
#include "platform/exit_status.h"
#include "platform/instance_lock.h"
#include "platform/program_location.h"
#include "state/mod_brimtag.h"
#include "text/str_helpers.h"
#include "ui/window_mode.h"

namespace brimtag {

int Main() {
    // The previous-instance test comes before the command line is looked at, so no batch
    // ever runs beside an open window.
    if (acquire_instance_lock(executable_base_name()) == instance_lock_result::held_elsewhere) {
        return exit_other_instance;
    }
    Init_Tables();
    const std::string command_line = trim_spaces(command_line_text());
    if (!command_line.empty()) {
        return run_batch_mode(command_line, show_batch_result);
    }
    return run_window_mode();
}

} // namespace brimtag
