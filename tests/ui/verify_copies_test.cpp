// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Verify copies: kept in the settings file, and a run made with it checked reads
// each copy back and says so in the status line.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QAction>
#include <QApplication>

namespace brimtag::testing {
namespace {

class verify_copies_test : public window_test {};

TEST_F(verify_copies_test, the_choice_is_kept_and_a_verified_run_says_so) {
    write_file(source_ / "a.txt", "alpha");
    write_settings("[BrimTag]\nPath_From=" + source_.str() + "\nPath_To=" + target_.str() +
                   "\nVerify=1\n");
    show_window();
    QAction* item = form().mnu_File_Verify->action();
    EXPECT_TRUE(item->isChecked());
    ASSERT_TRUE(form().file_From->set_Selected(0, true));
    form().cmd_Copy_Click();
    EXPECT_EQ(form().lbl_Status->Text(), "Copied and verified 1 of 1 file.");
    EXPECT_EQ(read_file(target_ / "a[0].txt"), "alpha");
    item->trigger(); // unchecked
    EXPECT_FALSE(verify_copies);
    form().cmd_Copy_Click();
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 1 of 1 file.");
    int cancel = 0;
    form().Form_Unload(cancel);
    EXPECT_NE(read_file(program_ / "brimtag.ini").find("\nVerify=0\n"), std::string::npos);
}

} // namespace
} // namespace brimtag::testing
