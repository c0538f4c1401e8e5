// SPDX-License-Identifier: GPL-3.0-or-later
// Closing: whatever closes the window (its close button, File -> Exit, or the system,
// which here includes SIGTERM, SIGHUP and SIGINT), Form_Unload saves the settings, and
// the program ends with the window.

#include "ui/frm_main/frm_main.h"

#include "settings/settings_file.h"
#include "ui/handler_guard.h"

namespace brimtag {

// Cancel is never set: closing always goes on. The program has no other window to take
// down.
void frm_Main::Form_Unload(int&) {
    run_guarded([] {
        Save_Settings();
        return true;
    });
}

// A close that did not happen is tried once more; a second failure is left alone.
void frm_Main::mnu_File_Exit_Click() {
    run_guarded([this] { return form_->Unload() || form_->Unload(); });
}

} // namespace brimtag
