// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Resize and Arrange_Controls: the panes keep a fixed arrangement, computed from a
// few stored sizes (the heights of the top panel, the drive rows, the folder panes, the
// horizontal bar and the pattern panes; the width of the source column and of the
// vertical bar). A pass ends at its first refused value, usually a negative size when
// the window is too small: the steps before stay applied, the later controls keep their
// places.

#include "ui/frm_main/frm_main.h"

#include "ui/handler_guard.h"

namespace brimtag {

namespace {

constexpr int minimum_outer_height = 3600;
constexpr int minimum_outer_width = 4800;

// The panel's client area to a control filling it (top, height, left, width in order).
bool fill_panel(control& inner, const picture_box& panel) {
    return inner.set_Top(panel.ScaleTop()) && inner.set_Height(panel.ScaleHeight()) &&
           inner.set_Left(panel.ScaleLeft()) && inner.set_Width(panel.ScaleWidth());
}

// The same across the panel only; the control keeps its design top and height.
bool fill_panel_width(control& inner, const picture_box& panel) {
    return inner.set_Left(panel.ScaleLeft()) && inner.set_Width(panel.ScaleWidth());
}

// A target row takes the place of its source twin in the rows, its left from the
// target drive row.
bool follow_row(picture_box& target, const picture_box& source, const picture_box& drive_row) {
    return target.set_Top(source.Top()) && target.set_Height(source.Height()) &&
           target.set_Left(drive_row.Left()) && target.set_Width(drive_row.Width());
}

} // namespace

void frm_Main::Form_Resize() {
    run_guarded([this] {
        if (form_->WindowState() == 1) {
            return true; // a minimised window is laid out when it comes back
        }
        // Setting the size raises Resize again inside the setter; that pass lays out too.
        if (form_->Height() < minimum_outer_height && !form_->set_Height(minimum_outer_height)) {
            return false;
        }
        if (form_->Width() < minimum_outer_width && !form_->set_Width(minimum_outer_width)) {
            return false;
        }
        Arrange_Controls();
        return true;
    });
}

void frm_Main::Arrange_Controls() {
    run_guarded([this] { return arrange_steps(); });
}

bool frm_Main::arrange_steps() {
    picture_box& frame = *pic_fra_Main;
    picture_box& top = pic_fra_Sub(0);
    picture_box& drive_from = pic_fra_Sub(11);
    picture_box& folder_from = pic_fra_Sub(12);
    picture_box& pattern_from = pic_fra_Sub(13);
    picture_box& files_from = pic_fra_Sub(14);
    picture_box& bar_across = pic_Separater(0);
    picture_box& bar_between = pic_Separater(1);
    picture_box& drive_to = pic_fra_Sub(21);
    fit_panes_to_height();

    // Each row goes top, height, left, width, each value read after the ones before it.
    const bool panes =
        // 1
        frame.set_Top(form_->ScaleTop()) && frame.set_Height(form_->ScaleHeight()) &&
        frame.set_Left(form_->ScaleLeft()) && frame.set_Width(form_->ScaleWidth()) &&
        // 2
        top.set_Top(frame.ScaleTop()) && top.set_Left(frame.ScaleLeft()) &&
        top.set_Width(frame.ScaleWidth()) &&
        // 3
        drive_from.set_Top(top.Top() + top.Height()) && drive_from.set_Left(frame.ScaleLeft()) &&
        // 4
        folder_from.set_Top(drive_from.Top() + drive_from.Height()) &&
        folder_from.set_Left(frame.ScaleLeft()) && folder_from.set_Width(drive_from.Width()) &&
        // 5
        bar_across.set_Top(folder_from.Top() + folder_from.Height()) &&
        bar_across.set_Left(frame.ScaleLeft()) && bar_across.set_Width(frame.ScaleWidth()) &&
        // 6
        pattern_from.set_Top(bar_across.Top() + bar_across.Height()) &&
        pattern_from.set_Left(frame.ScaleLeft()) && pattern_from.set_Width(drive_from.Width()) &&
        // 7
        files_from.set_Top(pattern_from.Top() + pattern_from.Height()) &&
        files_from.set_Height(frame.ScaleHeight() - files_from.Top()) &&
        files_from.set_Left(frame.ScaleLeft()) && files_from.set_Width(drive_from.Width()) &&
        // 8
        bar_between.set_Top(top.Top() + top.Height()) &&
        bar_between.set_Height(frame.ScaleHeight() - bar_between.Top()) &&
        bar_between.set_Left(drive_from.Left() + drive_from.Width()) &&
        // 9
        drive_to.set_Top(drive_from.Top()) && drive_to.set_Height(drive_from.Height()) &&
        drive_to.set_Left(bar_between.Left() + bar_between.Width()) &&
        drive_to.set_Width(frame.ScaleWidth() - drive_to.Left()) &&
        // 10 to 12
        follow_row(pic_fra_Sub(22), folder_from, drive_to) &&
        follow_row(pic_fra_Sub(23), pattern_from, drive_to) &&
        follow_row(pic_fra_Sub(24), files_from, drive_to);
    if (!panes) {
        return false;
    }

    // 13 to 20: the lists and pattern boxes fill their panels.
    const bool lists = fill_panel_width(*drv_From, drive_from) &&
                       fill_panel(*dir_From, folder_from) &&
                       fill_panel_width(*cmb_FilePattern_From, pattern_from) &&
                       fill_panel(*file_From, files_from) && fill_panel_width(*drv_To, drive_to) &&
                       fill_panel(*dir_To, pic_fra_Sub(22)) &&
                       fill_panel_width(*cmb_FilePattern_To, pic_fra_Sub(23)) &&
                       fill_panel(*file_To, pic_fra_Sub(24));
    if (!lists) {
        return false;
    }
    fit_controls_to_panes();

    // 21, 22: the error frame reaches to the top panel's right edge, the view fills it.
    picture_box& error_frame = pic_fra_Select(3);
    return error_frame.set_Width(top.ScaleWidth() - error_frame.Left() - 100) &&
           txt_ViewError->set_Top(50) &&
           txt_ViewError->set_Height(error_frame.ScaleHeight() - 100) &&
           txt_ViewError->set_Left(50) && txt_ViewError->set_Width(error_frame.ScaleWidth() - 100);
}

} // namespace brimtag
