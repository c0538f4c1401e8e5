// SPDX-License-Identifier: GPL-3.0-or-later
// The two browsing sides. The drive list, the folder list and the file list of a side
// set each other's values, and each setter raises the receiving list's event at once,
// nested inside it, only when its value changes; so one user action runs a short chain
// that stops when every list shows the new place, and the side's path variable ends as
// the folder that the lists show. Every value is read from its control at the step that
// uses it, never remembered from an earlier step.

#include "ui/frm_main/frm_main.h"

#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "ui/combo_history.h"
#include "ui/handler_guard.h"

namespace brimtag {

namespace {

constexpr const char* default_pattern = "*.*";

} // namespace

frm_Main::browsing_side frm_Main::side_From() {
    return {*drv_From,       *dir_From, *file_From, *cmb_FilePattern_From, va_var_FilePattern_From,
            va_str_Path_From};
}

frm_Main::browsing_side frm_Main::side_To() {
    return {*drv_To, *dir_To, *file_To, *cmb_FilePattern_To, va_var_FilePattern_To, va_str_Path_To};
}

// A drive without a medium (or whose folder cannot be opened) sends the drive list back
// to the drive of the folder still shown, which raises this handler once more and opens
// that drive on the folder list.
void frm_Main::drive_change(browsing_side side) {
    run_guarded([&side] { return side.dir.set_Path(side.drv.Drive()); },
                [&side] { side.drv.set_Drive(side.dir.Path()); });
}

void frm_Main::folder_change(browsing_side side) {
    run_guarded(
        [&side] {
            if (!side.drv.set_Drive(side.dir.Path()) || !side.file.set_Path(side.dir.Path())) {
                return false;
            }
            side.path = side.dir.Path();
            return true;
        },
        [&side] {
            // Back to the folder that the file list still shows.
            if (side.dir.set_Path(side.file.Path())) {
                side.path = side.dir.Path();
            }
        });
}

void frm_Main::file_path_change(browsing_side side) {
    run_guarded(
        [&side] {
            if (!side.drv.set_Drive(side.file.Path()) || !side.dir.set_Path(side.file.Path())) {
                return false;
            }
            side.path = side.file.Path();
            return true;
        },
        [&side] {
            if (side.file.set_Path(side.dir.Path())) {
                side.path = side.dir.Path();
            }
        });
}

// Every keystroke applies the text typed so far, exactly as it stands.
void frm_Main::pattern_change(browsing_side side) {
    run_guarded([&side] { return side.file.set_Pattern(side.pattern.Text()); });
}

// An empty text leaves the history alone and puts "*.*" back, which raises the pattern
// handler again, so the list ends filtering by the box's final text.
void frm_Main::pattern_lost_focus(browsing_side side) {
    run_guarded([&side] {
        Update_History(side.pattern_history, side.pattern, side.pattern.Text(), default_pattern);
        return true;
    });
}

void frm_Main::drv_From_Change() {
    drive_change(side_From());
}

void frm_Main::drv_To_Change() {
    drive_change(side_To());
}

void frm_Main::dir_From_Change() {
    folder_change(side_From());
}

void frm_Main::dir_To_Change() {
    folder_change(side_To());
}

void frm_Main::file_From_PathChange() {
    file_path_change(side_From());
}

void frm_Main::file_To_PathChange() {
    file_path_change(side_To());
}

void frm_Main::cmb_FilePattern_From_Change() {
    pattern_change(side_From());
}

void frm_Main::cmb_FilePattern_To_Change() {
    pattern_change(side_To());
}

void frm_Main::cmb_FilePattern_From_LostFocus() {
    pattern_lost_focus(side_From());
}

void frm_Main::cmb_FilePattern_To_LostFocus() {
    pattern_lost_focus(side_To());
}

// The attribute boxes drive the source list only, one flag each; the target list shows
// every file.
void frm_Main::chk_From_Normal_Click() {
    run_guarded([this] { return file_From->set_Normal(chk_From_Normal->Value() == 1); });
}

void frm_Main::chk_From_ReadOnly_Click() {
    run_guarded([this] { return file_From->set_ReadOnly(chk_From_ReadOnly->Value() == 1); });
}

void frm_Main::chk_From_Archive_Click() {
    run_guarded([this] { return file_From->set_Archive(chk_From_Archive->Value() == 1); });
}

void frm_Main::chk_From_System_Click() {
    run_guarded([this] { return file_From->set_System(chk_From_System->Value() == 1); });
}

void frm_Main::chk_From_Hidden_Click() {
    run_guarded([this] { return file_From->set_Hidden(chk_From_Hidden->Value() == 1); });
}

} // namespace brimtag
