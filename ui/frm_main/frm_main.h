// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frm_Main, the program's only window. The class holds the whole control tree as members
// (each control's widget carries the control's name as its object name) and the window's
// handlers; the handlers live in files by the part of the window they serve:
//
//   control_tree.cpp         the control tree: kinds, nesting, design places, captions, fonts
//   progress_and_preview_controls.cpp  the progress line and the name preview's controls
//   event_wiring.cpp         which handler each control's event runs
//   accessible_texts.cpp     what a screen reader says for each control
//   form_load.cpp            Form_Load, the start-up in its 19 steps
//   captions.cpp             the captions that the caption file may replace
//   pane_layout.cpp          Form_Resize and Arrange_Controls
//   pane_fit.cpp             the panes of a window smaller than the design
//   splitter_bars.cpp        the two splitter bars
//   browsing_sides.cpp       drive, folder and file lists, pattern and attribute boxes
//   naming_options_panel.cpp the naming options panel and the date-time preview
//   stamp_source_choice.cpp  where the stamp comes from: the run's start, or each file
//   form_unload.cpp          Form_Unload and File -> Exit
//   copy_command.cpp         Run_Copy, the copy button, File -> Copy and the error view
//   run_preview_menu.cpp     File -> Preview copy, the whole run shown before it is made
//                            (its dialog: run_preview_dialog.cpp)
//   undo_menu.cpp            File -> Undo last copy (its question: undo_confirmation.cpp)
//   copy_progress_line.cpp   the progress line of a run under way
//   name_preview.cpp         the name a copy of the first selected file would receive
//   folder_drag_drop.cpp     dragging a folder list's folder, drops on the folder lists
//   help_menu.cpp            Help -> Help and Help -> Version
//
// The controls are members in nesting order: every container is declared before the
// controls it holds, so the members' destruction (in reverse order) takes the contents
// first and each control cuts its widget off from the handlers while its container is
// still whole.

#include "state/text_table.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit.h"
#include "ui/kit/progress_bar.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace brimtag {

class frm_Main {
public:
    // Builds the window and runs Form_Load; the window is not shown yet.
    frm_Main();
    ~frm_Main();
    frm_Main(const frm_Main&) = delete;
    frm_Main& operator=(const frm_Main&) = delete;

    // Shows the window; its first Resize lays it out.
    void Show();

    // The window frame.
    form_window& form() { return *form_; }

    // --- control arrays ---
    // pic_fra_Sub has the members 0 (top panel), 11 to 14 (source rows) and 21 to 24
    // (target rows); any other index is a programming fault.
    picture_box& pic_fra_Sub(int index);
    picture_box& pic_fra_Select(int index) { return *pic_fra_Select_.at(index); }
    picture_box& pic_Separater(int index) { return *pic_Separater_.at(index); }
    option_button& opt_CopyMove(int index) { return *opt_CopyMove_.at(index); }
    option_button& opt_AddStrings(int index) { return *opt_AddStrings_.at(index); }
    option_button& opt_StampSource(int index) { return *opt_StampSource_.at(index); }
    label& Label1(int index) { return *Label1_.at(index); }

    // --- form-level state ---
    bool vp_bln_Separater_Drag = false; // a splitter bar is being dragged
    std::string vp_str_obj_Ole_From;    // the folder list pressed last

    // --- start-up and closing ---
    void Form_Load();
    void Form_Unload(int& Cancel);
    void mnu_File_Exit_Click();

    // --- layout and splitter bars ---
    void Form_Resize();
    void Arrange_Controls();
    void pic_Separater_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void pic_Separater_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void pic_Separater_MouseUp(int Index, int Button, int Shift, double X, double Y);

    // --- browsing ---
    void drv_From_Change();
    void drv_To_Change();
    void dir_From_Change();
    void dir_To_Change();
    void file_From_PathChange();
    void file_To_PathChange();
    void cmb_FilePattern_From_Change();
    void cmb_FilePattern_To_Change();
    void cmb_FilePattern_From_LostFocus();
    void cmb_FilePattern_To_LostFocus();
    void chk_From_Normal_Click();
    void chk_From_ReadOnly_Click();
    void chk_From_Archive_Click();
    void chk_From_System_Click();
    void chk_From_Hidden_Click();

    // --- naming options ---
    void cmb_Figure_Change();
    void cmb_Figure_Scroll();
    void cmb_Figure_LostFocus();
    void cmb_Figure_KeyPress(int& KeyAscii);
    void cmb_Front_KeyPress(int& KeyAscii);
    void cmb_Rear_KeyPress(int& KeyAscii);
    void cmb_DateFormat_KeyPress(int& KeyAscii);
    void chk_Use_Front_Click();
    void chk_Use_Rear_Click();
    void cmb_Front_LostFocus();
    void cmb_Rear_LostFocus();
    void cmb_DateFormat_LostFocus();
    void opt_AddStrings_Click(int Index);
    void cmb_DateFormat_Change();
    void timer_DateTime_String_Timer();
    void opt_CopyMove_Click(int Index);
    void opt_StampSource_Click(int Index);

    // --- copy command and error view ---
    void cmd_Copy_Click();
    void mnu_File_Copy_Click();
    void Run_Copy();
    void cmd_Cancel_Click();
    void mnu_File_Preview_Click();
    void mnu_File_Undo_Click();
    void mnu_File_Verify_Click();
    void txt_ViewError_KeyPress(int& KeyAscii);

    // --- folder drag and drop ---
    void dir_From_MouseDown(int Button, int Shift, double X, double Y);
    void dir_To_MouseDown(int Button, int Shift, double X, double Y);
    void dir_From_OLEStartDrag(drag_data& Data, int& AllowedEffects);
    void dir_To_OLEStartDrag(drag_data& Data, int& AllowedEffects);
    void dir_From_OLESetData(drag_data& Data);
    void dir_To_OLESetData(drag_data& Data);
    void dir_From_OLEDragDrop(const dropped_data& Data);
    void dir_To_OLEDragDrop(const dropped_data& Data);

    // --- menus ---
    void mnu_Help_Help_Click();
    void mnu_Help_Version_Click();

    // --- the status line ---
    // A plain notice gives way in its middle; a notice in parts gives up the middle of its
    // paths first and never its counts (ui/kit/fitted_text.h).
    void show_notice(const std::string& text);
    void show_notice(const parted_text& text);
    // Shows the folder copies go to now (va_str_Path_To).
    void refresh_target_line();

    // --- keyboard ---
    // Every control that can take the focus, in the order Tab gives it to them.
    std::vector<control*> tab_order();

    // --- the name preview ---
    // Shows the name a copy of the first selected source file would receive now.
    void refresh_name_preview();

private:
    // One side of the browser: the controls and the path variable that its handlers keep
    // in step.
    struct browsing_side {
        drive_list& drv;
        folder_list& dir;
        file_list& file;
        combo_box& pattern;
        text_table& pattern_history;
        std::string& path;
    };
    browsing_side side_From();
    browsing_side side_To();
    static void drive_change(browsing_side side);
    static void folder_change(browsing_side side);
    static void file_path_change(browsing_side side);
    static void pattern_change(browsing_side side);
    static void pattern_lost_focus(browsing_side side);

    void compose_controls();
    void compose_top_panel();
    void compose_source_column();
    void compose_target_column();
    void compose_menus();
    void compose_status_line();
    void follow_shown_folders();
    void set_tab_order();
    void describe_for_screen_readers();
    void open_start_folders();
    void connect_events();
    bool arrange_steps();
    // Before a layout pass: the heights of the rows for the window's client height.
    void fit_panes_to_height();
    int fewest_pane_height();
    // After the panes are placed: the attribute boxes across the source pattern pane, the
    // copy button on the vertical bar.
    void fit_controls_to_panes();
    bool form_load_steps();
    void refresh_date_time_preview();
    bool run_copy_steps();
    void compose_progress_and_preview();
    void compose_stamp_source_choice();
    void show_stamp_source_choice();
    void connect_name_preview();
    void schedule_name_preview();
    void folder_mouse_down(folder_list& list);
    static void folder_set_data(const folder_list& list, drag_data& data);
    void folder_drop(browsing_side side, const char* list_name, const dropped_data& data);
    // The idle state of the splitter bars after a failure or a release.
    void end_separater_drag(int index);

    // --- the window, its menus and the containers, each before what it holds ---
private:
    std::unique_ptr<form_window> form_;

public:
    std::unique_ptr<menu_item> mnu_File;
    std::unique_ptr<menu_item> mnu_File_Copy;
    std::unique_ptr<menu_item> mnu_File_Preview;
    std::unique_ptr<menu_item> mnu_File_Undo;
    std::unique_ptr<menu_item> mnu_File_Verify;
    std::unique_ptr<menu_item> mnu_Space_00;
    std::unique_ptr<menu_item> mnu_File_Exit;
    std::unique_ptr<menu_item> mnu_Help;
    std::unique_ptr<menu_item> mnu_Help_Help;
    std::unique_ptr<menu_item> mnu_Help_Version;
    std::unique_ptr<picture_box> pic_fra_Main;

private:
    std::unique_ptr<picture_box> pic_fra_Sub_0_;
    std::array<std::unique_ptr<picture_box>, 4> pic_fra_Select_;
    std::array<std::unique_ptr<picture_box>, 4> pic_fra_Sub_From_; // 11 to 14
    std::array<std::unique_ptr<picture_box>, 4> pic_fra_Sub_To_;   // 21 to 24
    std::array<std::unique_ptr<picture_box>, 2> pic_Separater_;    // (1) holds the copy button

    // --- the controls inside them ---
    std::array<std::unique_ptr<option_button>, 2> opt_CopyMove_;
    std::array<std::unique_ptr<option_button>, 4> opt_AddStrings_;
    std::array<std::unique_ptr<label>, 3> Label1_;

public:
    std::unique_ptr<combo_box> cmb_Figure;
    std::unique_ptr<combo_box> cmb_DateFormat;
    std::unique_ptr<text_box> txt_DateTimeStrings;
    std::unique_ptr<timer> timer_DateTime_String;
    std::unique_ptr<check_box> chk_Use_Front;
    std::unique_ptr<combo_box> cmb_Front;
    std::unique_ptr<check_box> chk_Use_Rear;
    std::unique_ptr<combo_box> cmb_Rear;
    std::unique_ptr<text_box> txt_ViewError;
    std::unique_ptr<drive_list> drv_From;
    std::unique_ptr<folder_list> dir_From;
    std::unique_ptr<combo_box> cmb_FilePattern_From;
    std::unique_ptr<check_box> chk_From_Normal;
    std::unique_ptr<check_box> chk_From_ReadOnly;
    std::unique_ptr<check_box> chk_From_Archive;
    std::unique_ptr<check_box> chk_From_System;
    std::unique_ptr<check_box> chk_From_Hidden;
    std::unique_ptr<file_list> file_From;
    std::unique_ptr<command_button> cmd_Copy;
    std::unique_ptr<drive_list> drv_To;
    std::unique_ptr<folder_list> dir_To;
    std::unique_ptr<combo_box> cmb_FilePattern_To;
    std::unique_ptr<file_list> file_To;

    // --- beyond the designed tree: the progress of a run (in the copy-mode frame, below
    // its options) and the name preview (in the front and rear frame, below the rear box)
    std::unique_ptr<label> lbl_Progress;
    std::unique_ptr<progress_bar> prg_Progress;
    std::unique_ptr<label> lbl_Pace;
    std::unique_ptr<command_button> cmd_Cancel;
    std::unique_ptr<label> lbl_NamePreview;
    std::unique_ptr<elided_label> txt_NamePreview;
    // Where the stamp comes from (in the counter and stamp frame, right of the counter
    // kinds): the run's start, each file's change time, each photo's capture time.
    std::unique_ptr<picture_box> pic_fra_StampSource;

private:
    std::array<std::unique_ptr<option_button>, 3> opt_StampSource_;

public:
    // The status line at the window's foot: what the window has to say (a folder it could
    // not open, how a run went), and the folder copies go to.
    std::unique_ptr<elided_label> lbl_Status;
    std::unique_ptr<elided_label> lbl_Target;

private:
    bool name_preview_due_ = false;
    // The folder panes' own height while a short window gives them less (pane_fit.cpp),
    // and the height it gave them (-1: their own).
    int folder_height_kept_ = 0;
    int folder_height_given_ = -1;
    // The folders start-up gave the two folder lists (with their final separator).
    std::array<std::string, 2> saved_folders_;
};

} // namespace brimtag
