// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Load: the window's start-up, run once before the window is shown. The assignments
// of steps 12 to 18 raise the controls' events, whose handlers run nested inside them
// (the figure, the patterns and the preview, the options, the check boxes, and each side
// opening its saved folder). A step that fails ends the start-up quietly; the steps done
// stay done and the window is shown all the same.

#include "ui/frm_main/frm_main.h"

#include "platform/path_separator.h"
#include "settings/caption_file.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "ui/combo_history.h"
#include "ui/frm_main/captions.h"
#include "ui/handler_guard.h"
#include "ui/help_file.h"
#include "ui/start_folder.h"
#include "ui/version_record.h"

#include "browse/folder_reading.h"

#include <array>

namespace brimtag {

namespace {

// A saved folder as its folder list is given it: with the separator at its end.
std::string with_final_separator(const std::string& folder) {
    if (!folder.empty() && folder.back() == path_separator) {
        return folder;
    }
    return folder + path_separator;
}

} // namespace

void frm_Main::Form_Load() {
    run_guarded([this] { return form_load_steps(); });
}

bool frm_Main::form_load_steps() {
    // 1 to 3: caption, help file, the design size (whatever the size was last time).
    if (!form_->set_Caption(program_version().ProductName)) {
        return false;
    }
    HelpFile = help_file_path();
    if (!form_->set_Height(9000) || !form_->set_Width(12000)) {
        return false;
    }

    // 4: captions from the caption file.
    window_captions captions(*this);
    Load_Labels(captions);

    // 5: the panels take the window's colour; the options and the front and rear boxes
    // that of their frames.
    const system_colour window_colour = system_colour::button_face;
    for (const int index : {11, 12, 13, 14, 21, 22, 23, 24}) {
        if (!pic_fra_Sub(index).set_BackColor(window_colour)) {
            return false;
        }
    }
    if (!pic_fra_Main->set_BackColor(window_colour) ||
        !pic_Separater(0).set_BackColor(window_colour) ||
        !pic_Separater(1).set_BackColor(window_colour)) {
        return false;
    }
    for (int index = 0; index < 2; ++index) {
        if (!opt_CopyMove(index).set_BackColor(pic_fra_Select(0).BackColor())) {
            return false;
        }
    }
    for (int index = 0; index < 4; ++index) {
        if (!opt_AddStrings(index).set_BackColor(pic_fra_Select(1).BackColor())) {
            return false;
        }
    }
    if (!chk_Use_Front->set_BackColor(pic_fra_Select(2).BackColor()) ||
        !chk_Use_Rear->set_BackColor(pic_fra_Select(2).BackColor())) {
        return false;
    }

    // 6: the error view in the information colours, hidden.
    if (!txt_ViewError->set_BackColor(system_colour::info_background) ||
        !txt_ViewError->set_ForeColor(system_colour::info_text) ||
        !txt_ViewError->set_Visible(false)) {
        return false;
    }

    // 7: the attribute boxes take their pane's colour.
    for (check_box* box : {chk_From_Normal.get(), chk_From_ReadOnly.get(), chk_From_Archive.get(),
                           chk_From_System.get(), chk_From_Hidden.get()}) {
        if (!box->set_BackColor(pic_fra_Sub(13).BackColor())) {
            return false;
        }
    }

    // 8: borders off, but for the top panel and its four frames.
    for (const int index : {11, 12, 13, 14, 21, 22, 23, 24}) {
        if (!pic_fra_Sub(index).set_BorderStyle(0)) {
            return false;
        }
    }
    if (!pic_fra_Main->set_BorderStyle(0) || !pic_Separater(0).set_BorderStyle(0) ||
        !pic_Separater(1).set_BorderStyle(0)) {
        return false;
    }

    // 9: the source column takes half the free width; an odd twip goes to the target.
    if (!pic_fra_Sub(11).set_Width((form_->ScaleWidth() - pic_Separater(1).Width()) / 2)) {
        return false;
    }

    // 10, 11: mouse pointers, and the Japanese face for the error view and file lists.
    if (!pic_Separater(0).set_MousePointer(mouse_pointer::size_north_south) ||
        !pic_Separater(1).set_MousePointer(mouse_pointer::size_west_east) ||
        !cmd_Copy->set_MousePointer(mouse_pointer::arrow) ||
        !txt_ViewError->set_FontName(japanese_gothic_face) ||
        !file_From->set_FontName(japanese_gothic_face) ||
        !file_To->set_FontName(japanese_gothic_face)) {
        return false;
    }

    // 12: the figure list "1" to "10", then the saved figure (which may lie outside it).
    for (int figure = 1; figure <= 10; ++figure) {
        if (!cmb_Figure->AddItem(std::to_string(figure)) ||
            !cmb_Figure->set_ItemData(cmb_Figure->NewIndex(), figure)) {
            return false;
        }
    }
    if (!cmb_Figure->set_Text(std::to_string(va_num_AddText_Figure))) {
        return false;
    }

    // 13: the five boxes refilled from their histories, each showing its default.
    Update_History(va_var_AddText_Front, *cmb_Front, "", "[");
    Update_History(va_var_AddText_Rear, *cmb_Rear, "", "]");
    Update_History(va_var_FilePattern_From, *cmb_FilePattern_From, "", "*.*");
    Update_History(va_var_FilePattern_To, *cmb_FilePattern_To, "", "*.*");
    Update_History(va_var_DateTimeFormat, *cmb_DateFormat, cmb_DateFormat->Text(),
                   "_yymmdd_hhnnss_");

    // 14, 15: Copy and Number chosen; both texts in use; Normal, ReadOnly and Archive
    // files listed on the source side.
    if (!opt_CopyMove(0).set_Value(true) || !opt_AddStrings(0).set_Value(true) ||
        !chk_Use_Front->set_Value(1) || !chk_Use_Rear->set_Value(1) ||
        !chk_From_Normal->set_Value(1) || !chk_From_ReadOnly->set_Value(1) ||
        !chk_From_Archive->set_Value(1) || !chk_From_System->set_Value(0) ||
        !chk_From_Hidden->set_Value(0)) {
        return false;
    }

    // 16: the target list shows every file.
    if (!file_To->set_Archive(true) || !file_To->set_Hidden(true) || !file_To->set_Normal(true) ||
        !file_To->set_ReadOnly(true) || !file_To->set_System(true)) {
        return false;
    }

    // 17: on a first start nothing was saved: both sides open the user's home folder.
    // The saved folders are kept in local texts, because the drive lists of step 18 move
    // their folder lists, whose handlers overwrite the path variables.
    if (va_str_Path_From.empty()) {
        va_str_Path_From = first_start_folder();
    }
    if (va_str_Path_To.empty()) {
        va_str_Path_To = first_start_folder();
    }
    const std::string folder_from = with_final_separator(va_str_Path_From);
    const std::string folder_to = with_final_separator(va_str_Path_To);

    saved_folders_ = {folder_from, folder_to};

    // 18: each side opens its saved folder. A source folder that cannot be opened does
    // not keep the target side from opening its own; start-up ends after both tries.
    const bool from_opened =
        drv_From->set_Drive(va_str_Path_From) && dir_From->set_Path(folder_from);
    const bool to_opened = drv_To->set_Drive(va_str_Path_To) && dir_To->set_Path(folder_to);
    if (!from_opened || !to_opened) {
        return false;
    }

    // 19: the preview timer, off until DateTime is chosen.
    return timer_DateTime_String->set_Interval(500) && timer_DateTime_String->set_Enabled(false);
}

// Wherever start-up ended, each side's path variable is the folder its lists show from
// here on: a saved folder that could not be opened (removed, or on a stick that is not
// plugged in) must not receive copies that the window shows going elsewhere. The status
// line says once which folder it was and what the side shows instead.
void frm_Main::follow_shown_folders() {
    std::string notice;
    std::vector<std::string> paths;
    const std::array<std::pair<browsing_side, const char*>, 2> sides{
        {{side_From(), "source"}, {side_To(), "target"}}};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const browsing_side& side = sides[i].first;
        const std::string shown = side.file.Path();
        const std::string& saved = saved_folders_[i];
        if (!saved.empty() && plain_folder(saved) != shown) {
            if (!notice.empty()) {
                notice += "  ";
            }
            notice += "Could not open the " + std::string(sides[i].second) + " folder " + saved +
                      "; it shows " + shown + ".";
            paths.push_back(saved);
            paths.push_back(shown);
        }
        if (side.path != shown) {
            side.path = shown;
        }
    }
    if (!notice.empty()) {
        show_notice(text_with_paths(notice, paths));
    }
    refresh_target_line();
}

} // namespace brimtag
