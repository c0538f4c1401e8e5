// SPDX-License-Identifier: GPL-3.0-or-later
// The copy command: Run_Copy takes the selected source entries in list order, saves the
// settings, copies them under the naming options and shows the run's error lines in the
// error view. Nothing is disabled while it runs: its yields let every handler run, a copy
// command among them (which runs a whole second Run_Copy nested in this one). Only the
// stamp timer is off, so every file of the run gets the stamp the preview showed when the
// run started.

#include "ui/frm_main/frm_main.h"

#include "engine/copy_engine.h"
#include "engine/copy_scope.h"
#include "journal/journal_store.h"
#include "journal/journaled_run.h"
#include "platform/yield.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"
#include "text/file_helpers.h"
#include "ui/copy_run_state.h"
#include "ui/frm_main/copy_progress_line.h"
#include "ui/handler_guard.h"
#include "ui/run_reasons.h"

#include <QPlainTextEdit>

namespace brimtag {

void frm_Main::cmd_Copy_Click() {
    Run_Copy();
}

void frm_Main::mnu_File_Copy_Click() {
    Run_Copy();
}

void frm_Main::Run_Copy() {
    const copy_run_scope under_way;
    run_guarded([this] { return run_copy_steps(); },
                [this] {
                    if (va_num_AddText_Type == add_text_type::date_time) {
                        timer_DateTime_String->set_Enabled(true);
                    }
                });
}

bool frm_Main::run_copy_steps() {
    // 1, 2: the stamp stays as the preview shows it; the texts are the boxes', whether or
    // not they are in use.
    if (!timer_DateTime_String->set_Enabled(false)) {
        return false;
    }
    va_str_AddText_Front = cmb_Front->Text();
    va_str_AddText_Rear = cmb_Rear->Text();

    // 3, 4: the selected entries in list order. The count is read once; a handler run by
    // a yield may relist the folder, and entries past the new end read as not selected.
    // Each path has exactly one separator between folder and name, also in the root.
    va_var_FileList.reset_to_one_empty();
    const int count = file_From->ListCount();
    for (int index = 0; index < count; ++index) {
        if (file_From->Selected(index)) {
            va_var_FileList.append(join_path(file_From->Path(), file_From->List(index)));
        }
        yield();
    }

    // 5 to 7: the settings are on disk before the first copy.
    Save_Settings();
    va_var_ErrorList.reset_to_one_empty();
    run_reasons reasons;
    std::optional<std::string> cannot_undo;
    {
        copy_scope_settings settings;
        settings.observer = &reasons;
        settings.verify = verify_copies;
        const copy_scope telling(settings);
        copy_progress_shown progress({*lbl_Progress, *prg_Progress, *lbl_Pace, *cmd_Cancel,
                                      [this](const parted_text& summary) { show_notice(summary); },
                                      [&reasons] { return reasons.summed_up(); }, cmd_Copy.get()});
        progress.read_sizes();
        journaled_run journal(journal_folder_path());
        Copy_FileList();
        cannot_undo = journal.finish();
    }

    // 8, 9: one line per error line, each with its line break; shown only when there is one.
    auto& view = *static_cast<QPlainTextEdit*>(txt_ViewError->widget());
    show_line_reasons(view, {});
    if (!txt_ViewError->set_Text("") || !txt_ViewError->set_Visible(false)) {
        return false;
    }
    std::string lines;
    for (int index = va_var_ErrorList.lower(); index <= va_var_ErrorList.upper(); ++index) {
        if (!va_var_ErrorList.has(index) || va_var_ErrorList[index].empty()) {
            continue;
        }
        // The list keeps the path as it was given; the view shows it escaped, so a name
        // cannot add a line of its own.
        lines += escaped_for_display(va_var_ErrorList[index]) + "\r\n";
        if (!txt_ViewError->set_Text(lines) || !txt_ViewError->set_Visible(true)) {
            return false;
        }
    }
    // A run whose journal could not be written says so once, after its lines.
    if (cannot_undo) {
        lines += *cannot_undo + "\r\n";
        if (!txt_ViewError->set_Text(lines) || !txt_ViewError->set_Visible(true)) {
            return false;
        }
    }
    // Beside the lines: why each file was not copied (the status line sums the run up).
    // The line under the text cursor tells its reason on the status line; a line without
    // one brings the summary back.
    show_line_reasons(view, reasons.line_reasons(va_var_ErrorList),
                      [this, summary = lbl_Status->Parts()](const std::string& reason) {
                          if (reason.empty()) {
                              lbl_Status->set_Text(summary);
                          } else {
                              lbl_Status->set_Text(reason);
                          }
                      });

    // 10, 11: the new copies show; the stamp follows the clock again.
    if (!file_To->Refresh()) {
        return false;
    }
    if (va_num_AddText_Type == add_text_type::date_time) {
        return timer_DateTime_String->set_Enabled(true);
    }
    return true;
}

// Runs during a yield of the copy: the copy under way stops and leaves nothing, the files
// after it are not started.
void frm_Main::cmd_Cancel_Click() {
    cancel_copy_run();
}

// The view can be read, selected and scrolled; nothing can be typed into it.
void frm_Main::txt_ViewError_KeyPress(int& KeyAscii) {
    KeyAscii = 0;
}

} // namespace brimtag
