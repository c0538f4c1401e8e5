// SPDX-License-Identifier: GPL-3.0-or-later
// A window smaller than the design keeps every control on screen: the panes lose rows, not
// controls. Wherever the designed arrangement fits, it stays exactly as it is. Below that
// the file panes give way first, down to two rows, then the folder panes; then the drive
// rows and the pattern panes lose the margins around their controls. Only a window too
// short even for that is laid out as designed, and the pass ends at the file pane. The
// folder panes' own height (the design's, or where the horizontal bar left it) comes back
// as soon as the window has room for it again.
//
// Across, a source column narrower than the attribute boxes as designed puts the five
// boxes closer together, three to a row, each as wide as the column allows. A vertical bar
// too short for the copy button at its place moves the button up, still on the bar.

#include "ui/frm_main/frm_main.h"

#include <algorithm>

namespace brimtag {
namespace {

constexpr int drive_row_designed = 540;
constexpr int drive_row_tight = 300; // the drive list's own height
constexpr int drive_list_top_designed = 105;
constexpr int pattern_pane_designed = 855;
constexpr int pattern_pane_tight = 705; // down to the second row of attribute boxes
// The least a folder or file pane gets: two rows of a list.
constexpr int fewest_list_height = 600;

constexpr int attribute_left = 105;
constexpr int attribute_step_designed = 1680;
constexpr int attribute_width_designed = 1590;
constexpr int attribute_gap = 90;

constexpr int copy_button_top_designed = 2730;
constexpr int copy_button_margin = 105;

} // namespace

void frm_Main::fit_panes_to_height() {
    picture_box& folder = pic_fra_Sub(12);
    if (folder.Height() != folder_height_given_) {
        folder_height_kept_ = folder.Height(); // the design's, or the bar's
    }
    const int kept = folder_height_kept_;
    const int room = form_->ScaleHeight() - pic_fra_Sub(0).Height() - pic_Separater(0).Height();
    int drive_row = drive_row_designed;
    int pattern_pane = pattern_pane_designed;
    int given = kept;
    if (room >= drive_row + pattern_pane + kept + fewest_list_height) {
        // as designed
    } else if (room >= drive_row + pattern_pane + 2 * fewest_list_height) {
        given = room - drive_row - pattern_pane - fewest_list_height;
    } else if (room >= drive_row_tight + pattern_pane_tight + 2 * fewest_list_height) {
        drive_row = drive_row_tight;
        pattern_pane = pattern_pane_tight;
        given = std::min(kept, room - drive_row - pattern_pane - fewest_list_height);
    }
    const int drive_list_top = drive_row == drive_row_designed ? drive_list_top_designed : 0;
    pic_fra_Sub(11).set_Height(drive_row);
    pic_fra_Sub(13).set_Height(pattern_pane);
    drv_From->set_Top(drive_list_top);
    drv_To->set_Top(drive_list_top);
    folder.set_Height(given);
    folder_height_given_ = given == kept ? -1 : given;
}

void frm_Main::fit_controls_to_panes() {
    const int room = pic_fra_Sub(13).ScaleWidth();
    int step = attribute_step_designed;
    int width = attribute_width_designed;
    if (room < attribute_left + 2 * attribute_step_designed + attribute_width_designed) {
        step = std::max(0, (room - attribute_left) / 3);
        width = std::max(0, step - attribute_gap);
    }
    // Three to a row, in the order Tab visits them.
    check_box* const boxes[] = {chk_From_Normal.get(), chk_From_ReadOnly.get(),
                                chk_From_Archive.get(), chk_From_System.get(),
                                chk_From_Hidden.get()};
    for (int index = 0; index < 5; ++index) {
        boxes[index]->set_Left(attribute_left + index % 3 * step);
        boxes[index]->set_Width(width);
    }
    const int lowest = pic_Separater(1).ScaleHeight() - cmd_Copy->Height() - copy_button_margin;
    cmd_Copy->set_Top(std::clamp(lowest, 0, copy_button_top_designed));
}

} // namespace brimtag
