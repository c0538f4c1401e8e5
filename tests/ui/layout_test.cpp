// SPDX-License-Identifier: GPL-3.0-or-later
// The arrangement of the panes at the design size and below it, and the splitter bars.

#include "tests/ui/window_fixture.h"

#include "ui/kit/twips.h"

#include <QApplication>
#include <QTest>
#include <cmath>

namespace brimtag::testing {
namespace {

struct place {
    int left, top, width, height;
    bool operator==(const place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const place& p) {
    return out << p.left << ", " << p.top << ", " << p.width << " x " << p.height;
}

place place_of(const control& c) {
    return {c.Left(), c.Top(), c.Width(), c.Height()};
}

// A pixel position in a control's widget, from twips.
QPoint at_twips(double x, double y) {
    return {twips_to_pixels(x), twips_to_pixels(y)};
}

class layout_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        ASSERT_EQ(twips_per_pixel(), 15.0) << "the figures below assume 96 DPI";
        // Without a frame the outer size is the client area, so the design size reaches
        // the layout whole and the figures below hold.
        start_window();
        form().form().widget()->setWindowFlag(Qt::FramelessWindowHint);
        form().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form().form().widget()));
    }

    // Resizes the window from outside, as the user or the window manager does.
    void resize_window(int width_twips, int height_twips) {
        form().form().widget()->resize(twips_to_pixels(width_twips), twips_to_pixels(height_twips));
        QApplication::processEvents();
    }

    int frame_height() { return form().form().ScaleHeight(); }
};

TEST_F(layout_test, the_design_size_stacks_the_panes_and_splits_the_columns) {
    frm_Main& w = form();
    const int h = frame_height();
    ASSERT_EQ(w.form().ScaleWidth(), 12000);
    EXPECT_EQ(place_of(*w.pic_fra_Main), (place{0, 0, 12000, h}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(0)), (place{0, 0, 12000, 2535}));
    // (12000 - 855) / 2: the source column loses the odd twip.
    EXPECT_EQ(place_of(w.pic_fra_Sub(11)), (place{0, 2535, 5572, 540}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(12)), (place{0, 3075, 5572, 2325}));
    EXPECT_EQ(place_of(w.pic_Separater(0)), (place{0, 5400, 12000, 120}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(13)), (place{0, 5520, 5572, 855}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(14)), (place{0, 6375, 5572, h - 6375}));
    EXPECT_EQ(place_of(w.pic_Separater(1)), (place{5572, 2535, 855, h - 2535}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(21)), (place{6427, 2535, 5573, 540}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(22)), (place{6427, 3075, 5573, 2325}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(23)), (place{6427, 5520, 5573, 855}));
    EXPECT_EQ(place_of(w.pic_fra_Sub(24)), (place{6427, 6375, 5573, h - 6375}));
    // The lists fill their panels; drive lists and pattern boxes keep their design height.
    EXPECT_EQ(place_of(*w.drv_From), (place{0, 105, 5572, 300}));
    EXPECT_EQ(place_of(*w.dir_From), (place{0, 0, 5572, 2325}));
    EXPECT_EQ(place_of(*w.cmb_FilePattern_From), (place{0, 0, 5572, 300}));
    EXPECT_EQ(place_of(*w.file_From), (place{0, 0, 5572, h - 6375}));
    EXPECT_EQ(place_of(*w.drv_To), (place{0, 105, 5573, 300}));
    EXPECT_EQ(place_of(*w.dir_To), (place{0, 0, 5573, 2325}));
    EXPECT_EQ(place_of(*w.cmb_FilePattern_To), (place{0, 0, 5573, 300}));
    EXPECT_EQ(place_of(*w.file_To), (place{0, 0, 5573, h - 6375}));
    // The error frame reaches to 100 twips before the top panel's client edge (the top
    // panel and the frame keep their 2-pixel borders: 60 twips in all).
    EXPECT_EQ(place_of(w.pic_fra_Select(3)), (place{6300, 105, 11940 - 6300 - 100, 2325}));
    EXPECT_EQ(place_of(*w.txt_ViewError), (place{50, 50, 5540 - 60 - 100, 2325 - 60 - 100}));
    // The copy button rides on the vertical bar at its design place.
    EXPECT_EQ(place_of(*w.cmd_Copy), (place{105, 2730, 645, 645}));
}

TEST_F(layout_test, a_smaller_window_snaps_to_the_minimum_and_the_pass_ends_at_the_file_pane) {
    frm_Main& w = form();
    const place bar_before = place_of(w.pic_Separater(1));
    const place target_before = place_of(w.pic_fra_Sub(21));
    const place error_before = place_of(w.pic_fra_Select(3));
    const place files_before = place_of(w.pic_fra_Sub(14));

    resize_window(3000, 2000);
    EXPECT_EQ(w.form().Width(), 4800);
    EXPECT_EQ(w.form().Height(), 3600);
    // Steps 1 to 6 follow the new size (the client area, inside the window's frame)...
    const int width = w.form().ScaleWidth();
    EXPECT_LE(width, 4800);
    EXPECT_EQ(place_of(*w.pic_fra_Main), (place{0, 0, width, frame_height()}));
    EXPECT_EQ(w.pic_fra_Sub(0).Width(), width);
    EXPECT_EQ(w.pic_Separater(0).Width(), width);
    EXPECT_EQ(w.pic_fra_Sub(13).Top(), 5520);
    // ...the source file pane would get a negative height: its top is set, the rest and
    // every later control keep their places.
    EXPECT_EQ(w.pic_fra_Sub(14).Top(), 6375);
    EXPECT_EQ(w.pic_fra_Sub(14).Height(), files_before.height);
    EXPECT_EQ(place_of(w.pic_Separater(1)), bar_before);
    EXPECT_EQ(place_of(w.pic_fra_Sub(21)), target_before);
    EXPECT_EQ(place_of(w.pic_fra_Select(3)), error_before);

    // Back at the design size everything is in place again.
    resize_window(12000, 9000);
    EXPECT_EQ(place_of(w.pic_Separater(1)), bar_before);
    EXPECT_EQ(place_of(w.pic_fra_Sub(14)), files_before);
}

TEST_F(layout_test, a_window_narrower_than_the_source_column_ends_the_pass_at_the_target_row) {
    frm_Main& w = form();
    const int target_width = w.pic_fra_Sub(21).Width();
    const place target_files = place_of(w.pic_fra_Sub(24));
    resize_window(6000, 9000);
    EXPECT_EQ(w.pic_Separater(1).Left(), 5572);
    EXPECT_EQ(w.pic_fra_Sub(21).Left(), 6427);
    EXPECT_EQ(w.pic_fra_Sub(21).Width(), target_width);
    EXPECT_EQ(place_of(w.pic_fra_Sub(24)), target_files);
}

TEST_F(layout_test, a_minimised_window_is_laid_out_when_it_comes_back) {
    frm_Main& w = form();
    w.form().set_WindowState(1);
    QApplication::processEvents();
    if (w.form().WindowState() != 1) {
        GTEST_SKIP() << "this platform does not minimise windows";
    }
    resize_window(9990, 7995);
    EXPECT_EQ(w.pic_fra_Main->Width(), 12000);
    w.form().set_WindowState(0);
    QApplication::processEvents();
    EXPECT_EQ(w.pic_fra_Main->Width(), 9990);
}

TEST_F(layout_test, dragging_the_vertical_bar_moves_only_the_bar_until_it_is_released) {
    frm_Main& w = form();
    picture_box& bar = w.pic_Separater(1);
    QWidget* widget = bar.widget();
    const int button_x = w.cmd_Copy->widget()->mapTo(w.pic_fra_Main->widget(), QPoint()).x();

    // Pressed at its centre line, moved 100 pixels (1500 twips) right.
    const QPoint pressed = at_twips(427, 1000);
    QTest::mousePress(widget, Qt::LeftButton, {}, pressed);
    EXPECT_TRUE(w.vp_bln_Separater_Drag);
    EXPECT_EQ(bar.BackColor(), system_colour::button_shadow);
    QTest::mouseMove(widget, pressed + QPoint(100, 0));
    const int moved_left = bar.Left();
    EXPECT_EQ(moved_left,
              static_cast<int>(std::lround(5572 + (pressed.x() + 100) * 15.0 - 855 / 2.0)));
    // The panes stay put while the bar moves.
    EXPECT_EQ(w.pic_fra_Sub(11).Width(), 5572);
    EXPECT_EQ(w.pic_fra_Sub(21).Left(), 6427);

    // The widget moved under the pointer: the same screen point is 100 pixels further left
    // in it now.
    const int shift = widget->mapTo(w.pic_fra_Main->widget(), QPoint()).x() - twips_to_pixels(5572);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pressed + QPoint(100 - shift, 0));
    EXPECT_FALSE(w.vp_bln_Separater_Drag);
    EXPECT_EQ(bar.BackColor(), system_colour::button_face);
    EXPECT_EQ(w.pic_fra_Sub(11).Width(), moved_left);
    EXPECT_EQ(w.pic_fra_Sub(14).Width(), moved_left);
    EXPECT_EQ(bar.Left(), moved_left);
    EXPECT_EQ(w.pic_fra_Sub(21).Left(), moved_left + 855);
    EXPECT_EQ(w.pic_fra_Sub(24).Width(), 12000 - moved_left - 855);
    EXPECT_EQ(w.dir_From->Width(), moved_left);
    // The copy button went with the bar.
    EXPECT_EQ(w.cmd_Copy->widget()->mapTo(w.pic_fra_Main->widget(), QPoint()).x(),
              button_x + shift);
}

TEST_F(layout_test, releasing_the_horizontal_bar_resizes_the_folder_panes_of_both_columns) {
    frm_Main& w = form();
    picture_box& bar = w.pic_Separater(0);
    const QPoint pressed = at_twips(3000, 60);
    QTest::mousePress(bar.widget(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(bar.widget(), pressed + QPoint(0, -40));
    const int top = bar.Top();
    EXPECT_EQ(top, 5400 - 600);
    QTest::mouseRelease(bar.widget(), Qt::LeftButton, {}, pressed);
    EXPECT_EQ(w.pic_fra_Sub(12).Height(), top - 3075);
    EXPECT_EQ(w.pic_fra_Sub(22).Height(), top - 3075);
    EXPECT_EQ(w.pic_fra_Sub(13).Top(), top + 120);
    EXPECT_EQ(w.pic_fra_Sub(23).Top(), top + 120);
    EXPECT_EQ(w.pic_fra_Sub(14).Height(), frame_height() - (top + 120 + 855));
}

// A dragged bar is drawn above every pane it passes over; at rest the vertical bar, with
// the copy button, lies above the horizontal one again.
TEST_F(layout_test, a_dragged_bar_is_drawn_above_the_panes) {
    frm_Main& w = form();
    picture_box& bar = w.pic_Separater(0);
    const QPoint pressed = at_twips(3000, 60);
    const QObjectList& children = w.pic_fra_Main->widget()->children();
    const auto vertical_bar_above = [&] {
        return children.indexOf(w.pic_Separater(1).widget()) > children.indexOf(bar.widget());
    };
    EXPECT_TRUE(vertical_bar_above());
    QTest::mousePress(bar.widget(), Qt::LeftButton, {}, pressed);
    EXPECT_EQ(children.back(), bar.widget());
    QTest::mouseMove(bar.widget(), pressed + QPoint(0, 40));
    EXPECT_EQ(children.back(), bar.widget());
    QTest::mouseRelease(bar.widget(), Qt::LeftButton, {}, pressed + QPoint(0, 40));
    EXPECT_TRUE(vertical_bar_above());
}

TEST_F(layout_test, a_click_on_a_bar_without_moving_changes_no_size) {
    frm_Main& w = form();
    for (int index : {0, 1}) {
        const place folders = place_of(w.pic_fra_Sub(12));
        const place source = place_of(w.pic_fra_Sub(11));
        QTest::mouseClick(w.pic_Separater(index).widget(), Qt::LeftButton, {},
                          index == 1 ? at_twips(427, 500) : at_twips(3000, 60));
        EXPECT_EQ(place_of(w.pic_fra_Sub(12)), folders) << index;
        EXPECT_EQ(place_of(w.pic_fra_Sub(11)), source) << index;
        EXPECT_FALSE(w.vp_bln_Separater_Drag);
    }
}

TEST_F(layout_test, a_bar_released_beyond_its_pane_resizes_nothing_and_stays_where_it_was_let_go) {
    frm_Main& w = form();
    picture_box& bar = w.pic_Separater(0);
    // Dragged 3000 twips up: above the top of the source folder pane.
    const QPoint pressed = at_twips(3000, 60);
    QTest::mousePress(bar.widget(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(bar.widget(), pressed + QPoint(0, -200));
    const int released_top = bar.Top();
    QTest::mouseRelease(bar.widget(), Qt::LeftButton, {}, pressed);
    EXPECT_LT(released_top, w.pic_fra_Sub(12).Top());
    EXPECT_EQ(w.pic_fra_Sub(12).Height(), 2325);
    EXPECT_EQ(bar.Top(), released_top);
    EXPECT_EQ(bar.BackColor(), system_colour::button_face);
    EXPECT_FALSE(w.vp_bln_Separater_Drag);
    // The next layout pass puts it back under the folder panes.
    resize_window(11000, 9000);
    EXPECT_EQ(bar.Top(), 5400);
}

TEST_F(layout_test, a_narrow_source_column_lets_the_pass_reach_the_error_frame_and_end_there) {
    frm_Main& w = form();
    picture_box& bar = w.pic_Separater(1);
    // The vertical bar let go 1000 twips from the left edge.
    const QPoint pressed = at_twips(427, 1000);
    QTest::mousePress(bar.widget(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(bar.widget(), pressed - QPoint(twips_to_pixels(5572 - 1000), 0));
    QTest::mouseRelease(bar.widget(), Qt::LeftButton, {}, pressed);
    const int source_width = w.pic_fra_Sub(11).Width();
    ASSERT_LT(source_width, 1100);
    const place error_view = place_of(*w.txt_ViewError);

    // 6000 twips leave the top panel less than the error frame's 6300 + 100.
    resize_window(6000, 9000);
    EXPECT_EQ(w.pic_fra_Sub(21).Width(), 6000 - source_width - 855);
    EXPECT_EQ(w.file_To->Width(), 6000 - source_width - 855);
    EXPECT_EQ(w.pic_fra_Select(3).Width(), 5540);
    EXPECT_EQ(place_of(*w.txt_ViewError), error_view);
}

} // namespace
} // namespace brimtag::testing
