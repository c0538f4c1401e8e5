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
#include "ui/kit/twips.h"

#include <QAbstractItemView>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace brimtag {
namespace {

constexpr int drive_row_designed = 540;
constexpr int drive_row_tight = 300; // the drive list's own height
constexpr int drive_list_top_designed = 105;
constexpr int pattern_pane_designed = 855;
constexpr int pattern_pane_tight = 705; // down to the second row of attribute boxes
// The least a folder or file pane gets: two rows of a list, at the least this much.
constexpr int fewest_list_height = 600;

constexpr int attribute_left = 105;
constexpr int attribute_step_designed = 1680;
constexpr int attribute_width_designed = 1590;
constexpr int attribute_gap = 90;

constexpr int copy_button_top_designed = 2730;
constexpr int copy_button_margin = 105;

// The height of a pane that shows two rows of its list as the list lays them out (rows
// that keep their underscores whole are taller than the font, the more so at a scale of
// 2), with the list's frame, its horizontal scroll bar and the pane's own border.
int two_rows_of(const control& list, const picture_box& pane) {
    const auto* view = qobject_cast<const QAbstractItemView*>(list.widget());
    if (view == nullptr) {
        return fewest_list_height;
    }
    const bool has_rows = view->model() != nullptr && view->model()->rowCount() > 0;
    const int row = has_rows ? view->sizeHintForRow(0) : view->fontMetrics().height();
    int chrome = 2 * view->frameWidth();
    if (view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        chrome += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    }
    const int rows = static_cast<int>(std::ceil(pixels_to_twips(2 * row + chrome)));
    return std::max(fewest_list_height, rows + pane.Height() - pane.ScaleHeight());
}

} // namespace

int frm_Main::fewest_pane_height() {
    return std::max({two_rows_of(*dir_From, pic_fra_Sub(12)), two_rows_of(*dir_To, pic_fra_Sub(22)),
                     two_rows_of(*file_From, pic_fra_Sub(14)),
                     two_rows_of(*file_To, pic_fra_Sub(24))});
}

void frm_Main::fit_panes_to_height() {
    picture_box& folder = pic_fra_Sub(12);
    if (folder.Height() != folder_height_given_) {
        folder_height_kept_ = folder.Height(); // the design's, or the bar's
    }
    const int kept = folder_height_kept_;
    const int room = form_->ScaleHeight() - pic_fra_Sub(0).Height() - pic_Separater(0).Height();
    // Two whole rows of each list where the room allows them; where it does not, the folder
    // and file panes share what the tight arrangement leaves, down to the least of 600.
    const int fewest = std::clamp((room - drive_row_tight - pattern_pane_tight) / 2,
                                  fewest_list_height, fewest_pane_height());
    int drive_row = drive_row_designed;
    int pattern_pane = pattern_pane_designed;
    int given = kept;
    if (room >= drive_row + pattern_pane + kept + fewest) {
        // as designed
    } else if (room >= drive_row + pattern_pane + 2 * fewest) {
        given = room - drive_row - pattern_pane - fewest;
    } else if (room >= drive_row_tight + pattern_pane_tight + 2 * fewest) {
        drive_row = drive_row_tight;
        pattern_pane = pattern_pane_tight;
        given = std::min(kept, room - drive_row - pattern_pane - fewest);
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
