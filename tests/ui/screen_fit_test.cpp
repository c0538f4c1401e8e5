// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size is its outer size, frame included, and it fits the screen's available
// area at any scale factor (this test runs at 100 % and at 200 %).

#include "tests/ui/window_fixture.h"

#include "ui/kit/twips.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace brimtag::testing {
namespace {

class screen_fit_test : public window_test {};

TEST_F(screen_fit_test, the_design_size_is_the_outer_size_cut_to_the_screen) {
    show_window();
    QWidget* frame = form().form().widget();
    // The window system frames the window after it is shown.
    QApplication::processEvents();
    const QRect room = frame->screen()->availableGeometry();
    const QRect outer = frame->frameGeometry();
    ASSERT_NE(outer.size(), frame->size()) << "this platform gives no frame sizes";
    EXPECT_EQ(outer.width(), std::min(twips_to_pixels(12000), room.width()));
    EXPECT_EQ(outer.height(), std::min(twips_to_pixels(9000), room.height()));
    EXPECT_TRUE(room.contains(outer)) << "the frame reaches past the screen";
}

} // namespace
} // namespace brimtag::testing
