// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Preview copy (Ctrl+Shift+Enter): the run the copy command would make now, for
// every selected source file, shown in a dialog (run_preview_dialog.h) before anything is
// created. The files are taken as the copy command takes them, with the front and rear
// texts of their boxes; Copy in the dialog then runs the copy command itself.

#include "ui/frm_main/frm_main.h"

#include "engine/run_preview.h"
#include "state/mod_brimtag.h"
#include "text/file_helpers.h"
#include "ui/frm_main/run_preview_dialog.h"
#include "ui/frm_main/run_texts.h"
#include "ui/handler_guard.h"

#include <vector>

namespace brimtag {
namespace {

// The selected entries in list order, each path with one separator between folder and
// name, as the copy command lists them.
std::vector<std::string> selected_paths(const file_list& list) {
    std::vector<std::string> paths;
    const int count = list.ListCount();
    for (int index = 0; index < count; ++index) {
        if (list.Selected(index)) {
            paths.push_back(join_path(list.Path(), list.List(index)));
        }
    }
    return paths;
}

} // namespace

void frm_Main::mnu_File_Preview_Click() {
    run_guarded([this] {
        run_preview preview;
        {
            const run_texts_in_place texts(cmb_Front->Text(), cmb_Rear->Text());
            preview = preview_run(selected_paths(*file_From));
        }
        if (show_run_preview(preview, va_str_Path_To, form_->widget()) == preview_answer::copy) {
            Run_Copy();
        }
        return true;
    });
}

} // namespace brimtag
