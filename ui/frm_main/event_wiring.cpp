// SPDX-License-Identifier: GPL-3.0-or-later
// Which handler each control's event runs. The controls raise their events inside their
// setters, so this is done only after the design values are in place.

#include "ui/frm_main/frm_main.h"

#include "ui/copy_run_state.h"

namespace brimtag {

// Gives each control's event slot a lambda that captures this and forwards to the member function
// of the matching name, so the form must outlive its controls' use of these slots. The wiring has
// to be in place before Form_Load, whose later steps assign values and count on the handlers
// running nested inside those assignments.
void frm_Main::connect_events() {
    form_->on_resize = [this] { Form_Resize(); };
    // A close in the middle of a copy run ends the program once the settings are saved.
    form_->on_unload = [this](int& cancel) {
        // cancel is handed on by reference, so whatever Form_Unload writes to it reaches the code
        // that raised the event.
        Form_Unload(cancel);
        end_program_if_copying();
    };
    mnu_File_Exit->on_click = [this] { mnu_File_Exit_Click(); };
    mnu_File_Copy->on_click = [this] { mnu_File_Copy_Click(); };
    mnu_File_Preview->on_click = [this] { mnu_File_Preview_Click(); };
    mnu_File_Undo->on_click = [this] { mnu_File_Undo_Click(); };
    mnu_File_Verify->on_click = [this] { mnu_File_Verify_Click(); };
    mnu_Help_Help->on_click = [this] { mnu_Help_Help_Click(); };
    mnu_Help_Version->on_click = [this] { mnu_Help_Version_Click(); };

    cmd_Copy->on_click = [this] { cmd_Copy_Click(); };
    cmd_Cancel->on_click = [this] { cmd_Cancel_Click(); };
    txt_ViewError->on_key_press = [this](int& key) { txt_ViewError_KeyPress(key); };

    // The press handler returns only when the drag has ended, so the start, set-data and drop
    // handlers wired below can run nested inside it.
    dir_From->on_mouse_down = [this](int button, int shift, double x, double y) {
        dir_From_MouseDown(button, shift, x, y);
    };
    dir_To->on_mouse_down = [this](int button, int shift, double x, double y) {
        dir_To_MouseDown(button, shift, x, y);
    };
    dir_From->on_ole_start_drag = [this](drag_data& data, int& effects) {
        dir_From_OLEStartDrag(data, effects);
    };
    dir_To->on_ole_start_drag = [this](drag_data& data, int& effects) {
        dir_To_OLEStartDrag(data, effects);
    };
    // Runs when a receiver asks for the data: the handler clears the drag data and adds the folder
    // highlighted at that moment.
    dir_From->on_ole_set_data = [this](drag_data& data) { dir_From_OLESetData(data); };
    dir_To->on_ole_set_data = [this](drag_data& data) { dir_To_OLESetData(data); };
    // A press in dir_To released over dir_From opens the folder here, because the remembered name
    // "dir_To" differs from "dir_From"; released over dir_To itself, it is ignored.
    dir_From->on_ole_drag_drop = [this](const dropped_data& data) { dir_From_OLEDragDrop(data); };
    dir_To->on_ole_drag_drop = [this](const dropped_data& data) { dir_To_OLEDragDrop(data); };
    connect_name_preview();

    // index is captured by value, since the loop variable is gone when the events arrive.
    // Form_Load gives bar 0 the north-south pointer and bar 1 the west-east one.
    for (int index = 0; index < 2; ++index) {
        picture_box& bar = pic_Separater(index);
        bar.on_mouse_down = [this, index](int button, int shift, double x, double y) {
            pic_Separater_MouseDown(index, button, shift, x, y);
        };
        bar.on_mouse_move = [this, index](int button, int shift, double x, double y) {
            pic_Separater_MouseMove(index, button, shift, x, y);
        };
        bar.on_mouse_up = [this, index](int button, int shift, double x, double y) {
            pic_Separater_MouseUp(index, button, shift, x, y);
        };
    }

    // A drive change moves the side's folder list, whose handler overwrites the path variable;
    // Form_Load therefore copies both saved folders before it sets a drive.
    drv_From->on_change = [this] { drv_From_Change(); };
    drv_To->on_change = [this] { drv_To_Change(); };
    // Also runs when code sets the Path, as a drop on the list does, and not only when the user
    // picks a folder.
    dir_From->on_change = [this] { dir_From_Change(); };
    dir_To->on_change = [this] { dir_To_Change(); };
    file_From->on_path_change = [this] { file_From_PathChange(); };
    file_To->on_path_change = [this] { file_To_PathChange(); };
    cmb_FilePattern_From->on_change = [this] { cmb_FilePattern_From_Change(); };
    cmb_FilePattern_To->on_change = [this] { cmb_FilePattern_To_Change(); };
    cmb_FilePattern_From->on_lost_focus = [this] { cmb_FilePattern_From_LostFocus(); };
    cmb_FilePattern_To->on_lost_focus = [this] { cmb_FilePattern_To_LostFocus(); };
    // set_Value raises these clicks too, so Form_Load's initial ticks run the handlers without a
    // user.
    chk_From_Normal->on_click = [this] { chk_From_Normal_Click(); };
    chk_From_ReadOnly->on_click = [this] { chk_From_ReadOnly_Click(); };
    chk_From_Archive->on_click = [this] { chk_From_Archive_Click(); };
    chk_From_System->on_click = [this] { chk_From_System_Click(); };
    chk_From_Hidden->on_click = [this] { chk_From_Hidden_Click(); };

    cmb_Figure->on_change = [this] { cmb_Figure_Change(); };
    cmb_Figure->on_scroll = [this] { cmb_Figure_Scroll(); };
    cmb_Figure->on_lost_focus = [this] { cmb_Figure_LostFocus(); };
    cmb_Figure->on_key_press = [this](int& key) { cmb_Figure_KeyPress(key); };
    cmb_Front->on_key_press = [this](int& key) { cmb_Front_KeyPress(key); };
    cmb_Rear->on_key_press = [this](int& key) { cmb_Rear_KeyPress(key); };
    cmb_DateFormat->on_key_press = [this](int& key) { cmb_DateFormat_KeyPress(key); };
    chk_Use_Front->on_click = [this] { chk_Use_Front_Click(); };
    chk_Use_Rear->on_click = [this] { chk_Use_Rear_Click(); };
    cmb_Front->on_lost_focus = [this] { cmb_Front_LostFocus(); };
    cmb_Rear->on_lost_focus = [this] { cmb_Rear_LostFocus(); };
    cmb_DateFormat->on_lost_focus = [this] { cmb_DateFormat_LostFocus(); };
    cmb_DateFormat->on_change = [this] { cmb_DateFormat_Change(); };
    // Form_Load sets the interval to 500 and leaves the timer disabled until DateTime is chosen.
    timer_DateTime_String->on_timer = [this] { timer_DateTime_String_Timer(); };
    // Index 0 is Number, which Form_Load chooses at start-up.
    for (int index = 0; index < 4; ++index) {
        opt_AddStrings(index).on_click = [this, index] { opt_AddStrings_Click(index); };
    }
    // Index 0 is Copy, the choice at start-up.
    for (int index = 0; index < 2; ++index) {
        opt_CopyMove(index).on_click = [this, index] { opt_CopyMove_Click(index); };
    }
    for (int index = 0; index < 3; ++index) {
        opt_StampSource(index).on_click = [this, index] { opt_StampSource_Click(index); };
    }
}

} // namespace brimtag
