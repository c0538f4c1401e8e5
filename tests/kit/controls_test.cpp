// SPDX-License-Identifier: GPL-3.0-or-later
// Places in twips, refused sizes, panels, the window frame, colours, fonts, timer, menus
// and the yield hook.

#include "platform/yield.h"
#include "tests/support/test_support.h"
#include "ui/kit/check_box.h"
#include "ui/kit/fonts.h"
#include "ui/kit/form_window.h"
#include "ui/kit/label.h"
#include "ui/kit/menu_item.h"
#include "ui/kit/picture_box.h"
#include "ui/kit/qt_yield.h"
#include "ui/kit/text_box.h"
#include "ui/kit/timer.h"
#include "ui/kit/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Checks the geometry, look and event plumbing that the kit's controls share, from twips
// conversion up to the window frame, timer, menus and yield hook. Most tests build controls on a
// plain container widget in an isolated environment; those about the frame use a derived fixture
// that adds a form window. Expected pixels are computed with the kit's own conversion at the
// screen's dpi, so they hold on different screens, and only the conversion test itself uses fixed
// figures.
struct twips_case {
    double twips;
    double dpi;
    int pixels;
};

TEST(twips, convert_at_the_logical_dpi) {
    // A twip is 1/1440 inch, so pixels are twips * dpi / 1440, rounded to the nearest. At 96 dpi,
    // 7 twips is 0.47 and gives 0, while 8 is 0.53 and gives 1.
    const twips_case cases[] = {
        {15, 96, 1},    {1440, 96, 96},   {105, 96, 7}, {7, 96, 0},       {8, 96, 1},
        {-105, 96, -7}, {1440, 144, 144}, {10, 144, 1}, {11880, 96, 792},
    };
    for (const twips_case& c : cases) {
        EXPECT_EQ(twips_to_pixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    }
    EXPECT_DOUBLE_EQ(pixels_to_twips(1, 96), 15.0);
    EXPECT_DOUBLE_EQ(pixels_to_twips(3, 144), 30.0);
    EXPECT_DOUBLE_EQ(twips_per_pixel(), 1440.0 / screen_logical_dpi());
}

class kit_fixture : public ::testing::Test {
protected:
    void SetUp() override { testing::isolate_environment(home_); }
    testing::temp_folder home_;
    QWidget container_;
};

TEST_F(kit_fixture, a_place_reads_back_as_set_and_places_the_widget_at_its_pixels) {
    picture_box box(&container_, "pic_fra_Sub(11)");
    ASSERT_TRUE(box.set_place(105, 2730, 5265, 540));
    EXPECT_EQ(box.Left(), 105);
    EXPECT_EQ(box.Top(), 2730);
    EXPECT_EQ(box.Width(), 5265);
    EXPECT_EQ(box.Height(), 540);
    EXPECT_EQ(box.widget()->objectName(), QStringLiteral("pic_fra_Sub(11)"));
    const QRect at = box.widget()->geometry();
    EXPECT_EQ(at.x(), twips_to_pixels(105));
    EXPECT_EQ(at.y(), twips_to_pixels(2730));
    // The right edge is converted from the sum, not from left and width rounded apart: at 96 dpi,
    // 8 + 8 twips would give 1 + 1 pixels apart but 1 together. QRect::right() is one short of the
    // edge, hence the + 1.
    EXPECT_EQ(at.right() + 1, twips_to_pixels(105 + 5265));
    // A value that falls between pixels still reads back exactly.
    ASSERT_TRUE(box.set_Width(5512));
    EXPECT_EQ(box.Width(), 5512);
}

TEST_F(kit_fixture, a_negative_size_is_refused_and_the_control_keeps_its_value) {
    picture_box box(&container_, "pic_fra_Sub(14)");
    ASSERT_TRUE(box.set_place(0, 0, 300, 200));
    EXPECT_FALSE(box.set_Height(-1));
    EXPECT_FALSE(box.set_Width(-15));
    // One bad value refuses the whole place: Left stays 0 although 10 would have been fine by
    // itself.
    EXPECT_FALSE(box.set_place(10, 10, -1, 5));
    EXPECT_EQ(box.Left(), 0);
    EXPECT_EQ(box.Width(), 300);
    EXPECT_EQ(box.Height(), 200);
    // Negative places are fine: a splitter bar can be dragged off the window.
    EXPECT_TRUE(box.set_Left(-600));
    EXPECT_EQ(box.Left(), -600);
    // Zero is still a valid size; only values below it are refused.
    EXPECT_TRUE(box.set_Width(0));
}

TEST_F(kit_fixture, children_count_from_the_client_area_inside_the_border) {
    picture_box panel(&container_, "pic_fra_Sub(0)");
    ASSERT_TRUE(panel.set_place(0, 0, 3000, 1500));
    label caption(panel.widget(), "Label1(0)", "Figure :");
    ASSERT_TRUE(caption.set_place(105, 105, 855, 225));
    // The border's thickness is taken from the widget, as it depends on the style. With 2 pixels
    // at 96 dpi, ScaleWidth() would be 3000 - 60 = 2940.
    const int border_pixels = panel.widget()->contentsRect().left();
    EXPECT_GT(border_pixels, 0);
    EXPECT_EQ(panel.ScaleWidth(), 3000 - static_cast<int>(pixels_to_twips(2 * border_pixels)));
    EXPECT_EQ(caption.widget()->x(), border_pixels + twips_to_pixels(105));

    // Dropping the border has to move children that are already placed. The caption's x loses the
    // border pixels, while its Left still reads 105 because it counts from the client area.
    ASSERT_TRUE(panel.set_BorderStyle(0));
    EXPECT_EQ(panel.ScaleWidth(), 3000);
    EXPECT_EQ(panel.ScaleHeight(), 1500);
    EXPECT_EQ(caption.widget()->x(), twips_to_pixels(105));
    EXPECT_EQ(caption.Left(), 105);
    EXPECT_FALSE(panel.set_BorderStyle(2));
}

TEST_F(kit_fixture, a_pressed_box_gets_moves_and_the_release_in_its_own_twips) {
    container_.resize(400, 300);
    picture_box bar(&container_, "pic_Separater(1)");
    ASSERT_TRUE(bar.set_place(1500, 0, 855, 3000));
    // Without a border the client area starts at the widget's corner, so the pixel positions below
    // convert to twips with no offset.
    ASSERT_TRUE(bar.set_BorderStyle(0));
    container_.show();
    std::vector<std::string> seen;
    // Makes one handler per event, each writing a line such as "down 1 150 300". The word is
    // captured by value and the list by reference, so all three share one record in order of
    // arrival.
    auto record = [&seen](const char* what) {
        return [&seen, what](int button, int, double x, double y) {
            seen.push_back(std::string(what) + " " + std::to_string(button) + " " +
                           std::to_string(static_cast<int>(x)) + " " +
                           std::to_string(static_cast<int>(y)));
        };
    };
    bar.on_mouse_down = record("down");
    bar.on_mouse_move = record("move");
    bar.on_mouse_up = record("up");
    QTest::mousePress(bar.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    // The pointer has left the bar: the move and the release still come to it.
    QMouseEvent move(QEvent::MouseMove, QPointF(-30, 20), QPointF(-30, 20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.widget(), &move);
    QTest::mouseRelease(bar.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(-30, 20));
    const double tpp = twips_per_pixel();
    // Cuts to whole twips exactly as the recorder does, so both sides drop the same fraction.
    const auto twips = [tpp](int pixels) { return std::to_string(static_cast<int>(pixels * tpp)); };
    // Further moves may be recorded in between, so only the first and last entries have fixed
    // places and the move is searched for.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "down 1 " + twips(10) + " " + twips(20));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "move 1 " + twips(-30) + " " + twips(20)),
              seen.end());
    EXPECT_EQ(seen.back(), "up 1 " + twips(-30) + " " + twips(20));
}

TEST_F(kit_fixture, back_colours_follow_the_palette_roles) {
    picture_box bar(&container_, "pic_Separater(0)");
    ASSERT_TRUE(bar.set_BackColor(system_colour::button_shadow));
    EXPECT_EQ(bar.BackColor(), system_colour::button_shadow);
    // The colour names a palette role, so it is compared with the application's palette, not with
    // a fixed shade. A picture box fills with Window, a text box with Base.
    EXPECT_EQ(bar.widget()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Dark));
    text_box view(&container_, "txt_ViewError", true, scroll_bars::both);
    ASSERT_TRUE(view.set_BackColor(system_colour::info_background));
    ASSERT_TRUE(view.set_ForeColor(system_colour::info_text));
    EXPECT_EQ(view.widget()->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(view.widget()->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::ToolTipText));
}

TEST_F(kit_fixture, the_japanese_face_falls_back_to_an_installed_gothic_face) {
    const QFont font = japanese_gothic_font(9);
    // face_of gives the face that was asked for, while QFontInfo below gives the one the system
    // really uses. The two differ when a fallback steps in.
    EXPECT_EQ(face_of(font), japanese_gothic_face);
    EXPECT_EQ(font.pointSize(), 9);
    const QString shown = QFontInfo(font).family();
    const QStringList installed =
        QStringList{QString::fromUtf8(japanese_gothic_face)} + japanese_gothic_fallbacks();
    // Without any of these faces the system picks something unrelated, which says nothing about
    // the kit, so the test is skipped.
    if (!installed.contains(shown)) {
        GTEST_SKIP() << "no Japanese Gothic face installed (got " << shown.toStdString() << ")";
    }
    text_box box(&container_, "txt_ViewError", true);
    // Size 11 is set first to show that set_FontName changes the face and leaves the size alone.
    box.widget()->setFont(QFont(box.widget()->font().family(), 11));
    ASSERT_TRUE(box.set_FontName(japanese_gothic_face));
    EXPECT_EQ(box.FontName(), japanese_gothic_face);
    EXPECT_EQ(box.widget()->font().pointSize(), 11);
}

TEST_F(kit_fixture, visible_and_enabled_are_the_controls_own_settings) {
    picture_box panel(&container_, "pic_fra_Select(3)");
    text_box view(panel.widget(), "txt_ViewError", true);
    ASSERT_TRUE(panel.set_Enabled(false));
    ASSERT_TRUE(panel.set_Visible(false));
    // Qt's isVisible() and isEnabled() also depend on the parents and would be false here. The
    // control has to report its own setting instead.
    EXPECT_TRUE(view.Visible());
    EXPECT_TRUE(view.Enabled());
    ASSERT_TRUE(view.set_Visible(false));
    EXPECT_FALSE(view.Visible());
}

class form_fixture : public kit_fixture {
protected:
    form_window form_{"frm_Main"};
};

TEST_F(form_fixture, client_area_lies_below_the_menu_bar) {
    // The entry gives the menu bar something to show, so that it takes up height.
    menu_item file(form_.menu_bar(), "mnu_File", "File");
    ASSERT_TRUE(form_.set_Width(12000));
    ASSERT_TRUE(form_.set_Height(9000));
    EXPECT_EQ(form_.Width(), 12000);
    EXPECT_EQ(form_.Height(), 9000);
    const int menu_pixels = form_.client()->y();
    EXPECT_GT(menu_pixels, 0);
    EXPECT_EQ(form_.ScaleWidth(), 12000);
    // Height counts the menu bar and ScaleHeight does not: a bar of 20 pixels at 96 dpi would
    // leave 9000 - 300 = 8700. The width loses nothing.
    EXPECT_EQ(form_.ScaleHeight(), 9000 - static_cast<int>(pixels_to_twips(menu_pixels)));
    EXPECT_FALSE(form_.set_Height(-15));
    EXPECT_EQ(form_.Height(), 9000);
}

TEST_F(form_fixture, resize_is_raised_inside_the_setter_once_per_new_size_and_when_shown) {
    int resizes = 0;
    form_.on_resize = [&] { ++resizes; };
    // The count is read with no event processing in between, so the resize has to be raised before
    // the setter returns.
    ASSERT_TRUE(form_.set_Width(6000));
    EXPECT_EQ(resizes, 1);
    ASSERT_TRUE(form_.set_Width(6000));
    EXPECT_EQ(resizes, 1);
    // A handler that enlarges the window lays out again inside itself.
    int depth = 0;
    int deepest = 0;
    form_.on_resize = [&] {
        ++resizes;
        ++depth;
        deepest = std::max(deepest, depth);
        // The condition ends the recursion. Setting 1500 raises the event, the handler sets 3600,
        // and that raises it again inside the first call; there the height is no longer below
        // 3600, so the depth stops at 2.
        if (form_.Height() < 3600) {
            form_.set_Height(3600);
        }
        --depth;
    };
    ASSERT_TRUE(form_.set_Height(1500));
    EXPECT_EQ(form_.Height(), 3600);
    EXPECT_EQ(deepest, 2);
    const int before_show = resizes;
    form_.widget()->show();
    QApplication::processEvents();
    // Showing may raise more than one resize, so the test asks only for an increase.
    EXPECT_GT(resizes, before_show);
}

TEST_F(form_fixture, closing_raises_unload_and_a_cancel_keeps_the_window) {
    form_.widget()->show();
    int unloads = 0;
    int cancel_with = 1;
    // The handler answers through the reference: a non-zero value cancels, so Unload() returns
    // false and the window stays visible. The cancelled attempt counts as well, hence two unloads.
    form_.on_unload = [&](int& cancel) {
        ++unloads;
        cancel = cancel_with;
    };
    EXPECT_FALSE(form_.Unload());
    EXPECT_TRUE(form_.widget()->isVisible());
    cancel_with = 0;
    EXPECT_TRUE(form_.Unload());
    EXPECT_FALSE(form_.widget()->isVisible());
    EXPECT_EQ(unloads, 2);
}

TEST_F(form_fixture, the_minimised_state_reads_back) {
    form_.widget()->show();
    ASSERT_TRUE(form_.set_WindowState(1));
    EXPECT_EQ(form_.WindowState(), 1);
    int resizes = 0;
    // Hooked after minimising, so the count covers only the return to state 0.
    form_.on_resize = [&] { ++resizes; };
    ASSERT_TRUE(form_.set_WindowState(0));
    QApplication::processEvents();
    EXPECT_EQ(form_.WindowState(), 0);
    EXPECT_GE(resizes, 1);
    EXPECT_FALSE(form_.set_WindowState(3));
}

TEST_F(kit_fixture, a_timer_ticks_only_while_enabled_with_an_interval) {
    timer ticker("timer_DateTime_String");
    int ticks = 0;
    ticker.on_timer = [&] { ++ticks; };
    // Disabled before the interval is set, to show that an interval alone starts nothing. Ticking
    // needs both settings.
    ASSERT_TRUE(ticker.set_Enabled(false));
    ASSERT_TRUE(ticker.set_Interval(10));
    EXPECT_FALSE(ticker.running());
    EXPECT_FALSE(ticker.set_Interval(-1));
    EXPECT_EQ(ticker.Interval(), 10);
    ASSERT_TRUE(ticker.set_Enabled(true));
    EXPECT_TRUE(ticker.running());
    // qWaitFor runs the event loop until the condition holds or 5000 ms pass. Two ticks are
    // awaited because one would not show that the timer repeats.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    EXPECT_GE(ticks, 2);
    // Zero stops the ticking although the timer is still enabled.
    ASSERT_TRUE(ticker.set_Interval(0));
    EXPECT_FALSE(ticker.running());
}

TEST_F(kit_fixture, menu_items_click_and_a_dash_is_a_separator) {
    QMenuBar bar;
    menu_item file(&bar, "mnu_File", "File");
    // The parent passed in decides the level: the bar for File, the File item for entries of its
    // submenu.
    menu_item copy(file, "mnu_File_Copy", "Copy");
    menu_item space(file, "mnu_Space_00", "-");
    menu_item exit_item(file, "mnu_File_Exit", "Exit");
    int clicks = 0;
    copy.on_click = [&] { ++clicks; };
    copy.action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(space.is_separator());
    EXPECT_EQ(space.Caption(), "-");
    EXPECT_FALSE(exit_item.is_separator());
    // The separator counts as an entry, and entries keep the order of construction, so it sits at
    // index 1 between Copy and Exit.
    ASSERT_EQ(file.menu()->actions().size(), 3);
    EXPECT_EQ(file.menu()->actions()[1]->objectName(), QStringLiteral("mnu_Space_00"));
    EXPECT_EQ(bar.actions().front()->text(), QStringLiteral("File"));
}

TEST_F(kit_fixture, the_yield_hook_runs_pending_events) {
    install_qt_yield_hook();
    bool ran = false;
    // A zero-delay timer fires only when events are processed, so ran can turn true only if
    // yield() runs the Qt event loop.
    QTimer::singleShot(0, [&] { ran = true; });
    yield();
    EXPECT_TRUE(ran);
    // The hook outlasts this test, so it is removed for the tests that follow. The check above is
    // an EXPECT, which lets this line run even when it fails.
    set_yield_hook(nullptr);
}

} // namespace
} // namespace brimtag
