// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window by its close button or by File -> Exit saves the settings.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QApplication>

namespace brimtag::testing {
namespace {

// Changes settings in three places after the window is shown, a variable, the target folder list
// and a history slot, then closes the window by the route the parameter picks and looks for all
// three in brimtag.ini.
class closing_test : public window_test, public ::testing::WithParamInterface<bool> {};

TEST_P(closing_test, closing_saves_the_settings_as_the_window_has_them) {
    const bool by_menu = GetParam();
    show_window();
    va_num_AddText_Figure = 5;
    ASSERT_TRUE(form().dir_To->set_Path(source_.str()));
    va_var_DateTimeFormat[0] = "yyyy";
    if (by_menu) {
        form().mnu_File_Exit->action()->trigger();
    } else {
        ASSERT_TRUE(form().form().widget()->close());
    }
    // Work that the close has queued runs here, before the window and the file are looked at.
    QApplication::processEvents();
    EXPECT_FALSE(form().form().widget()->isVisible());
    const std::string settings = read_file(program_ / "brimtag.ini");
    EXPECT_NE(settings.find("AddText_Figure=5\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Path_To=" + source_.str() + "\n"), std::string::npos) << settings;
    // Header and entry are matched as one text, so 0=yyyy in another section would not pass.
    EXPECT_NE(settings.find("[DateTimeFormat]\n0=yyyy\n"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(routes, closing_test, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "file_exit" : "close_button");
                         });

} // namespace
} // namespace brimtag::testing
