// SPDX-License-Identifier: GPL-3.0-or-later
// The two splitter bars: pic_Separater(0) across both columns between the folder panes
// and the pattern panes, pic_Separater(1) between the columns. Pressing a bar colours it
// in the button-shadow colour; while the button is down only the bar follows the pointer
// (its centre line under it, no bounds); on release the folder panes' height or the
// source column's width takes the bar's place and one layout pass puts everything there.

#include "ui/frm_main/frm_main.h"

#include "ui/handler_guard.h"

#include <cmath>

namespace brimtag {

namespace {

constexpr int across = 0;  // the horizontal bar
constexpr int between = 1; // the vertical bar

int nearest_twip(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

void frm_Main::end_separater_drag(int index) {
    pic_Separater(index).set_BackColor(system_colour::button_face);
    pic_Separater(index).set_Grip(true);
    vp_bln_Separater_Drag = false;
    form_->set_AutoRedraw(false);
    // Back to the designed stacking: the vertical bar, with the copy button, above.
    pic_Separater(across).widget()->raise();
    pic_Separater(between).widget()->raise();
}

void frm_Main::pic_Separater_MouseDown(int Index, int, int, double, double) {
    run_guarded(
        [this, Index] {
            if (!pic_Separater(Index).set_BackColor(system_colour::button_shadow)) {
                return false;
            }
            // While dragged the bar is drawn above the panes it passes over.
            pic_Separater(Index).set_Grip(false);
            pic_Separater(Index).widget()->raise();
            vp_bln_Separater_Drag = true;
            form_->set_AutoRedraw(true);
            return true;
        },
        [this, Index] { end_separater_drag(Index); });
}

void frm_Main::pic_Separater_MouseMove(int Index, int, int, double X, double Y) {
    run_guarded(
        [this, Index, X, Y] {
            picture_box& bar = pic_Separater(Index);
            if (vp_bln_Separater_Drag) {
                const bool moved =
                    Index == between
                        ? bar.set_Left(nearest_twip(bar.Left() + X - bar.Width() / 2.0))
                        : bar.set_Top(nearest_twip(bar.Top() + Y - bar.Height() / 2.0));
                if (!moved) {
                    return false;
                }
            }
            form_->Refresh();
            return true;
        },
        [this, Index] { end_separater_drag(Index); });
}

void frm_Main::pic_Separater_MouseUp(int Index, int, int, double, double) {
    run_guarded(
        [this, Index] {
            picture_box& bar = pic_Separater(Index);
            const bool resized =
                Index == across ? pic_fra_Sub(12).set_Height(bar.Top() - pic_fra_Sub(12).Top())
                                : pic_fra_Sub(11).set_Width(bar.Left() - pic_fra_Sub(11).Left());
            if (!resized) {
                return false; // no layout: the bar stays where it was let go
            }
            folder_height_given_ = -1; // the folder panes' own height is the one let go
            form_->set_AutoRedraw(false);
            Arrange_Controls();
            end_separater_drag(Index);
            return true;
        },
        [this, Index] { end_separater_drag(Index); });
}

} // namespace brimtag
