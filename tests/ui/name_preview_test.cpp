// SPDX-License-Identifier: GPL-3.0-or-later
// The name preview follows the first selected source file, the naming options and the
// target folder, and creates nothing.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QApplication>

namespace brimtag::testing {
namespace {

class name_preview_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / "a.txt", "a");
        write_file(source_ / "b.txt", "b");
        write_saved_folders("2");
        show_window();
    }

    std::string preview() {
        QApplication::processEvents();
        return form().txt_NamePreview->Text();
    }

    void select(int index, bool on = true) {
        ASSERT_TRUE(form().file_From->set_Selected(index, on));
    }
};

TEST_F(name_preview_test, it_shows_the_name_the_first_selected_file_would_receive) {
    EXPECT_EQ(preview(), "");
    select(1);
    EXPECT_EQ(preview(), "b[00].txt");
    // The first in list order, not the first selected.
    select(0);
    EXPECT_EQ(preview(), "a[00].txt");
    select(0, false);
    select(1, false);
    EXPECT_EQ(preview(), "");
    EXPECT_EQ(folder_listing(target_.str()), "");
}

TEST_F(name_preview_test, it_follows_the_options_and_the_boxes_as_a_run_would_take_them) {
    select(0);
    ASSERT_TRUE(form().cmb_Front->set_Text("_"));
    EXPECT_EQ(preview(), "a_00].txt");
    // A run takes the box texts; the state keeps its own until then.
    EXPECT_NE(va_str_AddText_Front, "_");
    ASSERT_TRUE(form().chk_Use_Rear->set_Value(0));
    EXPECT_EQ(preview(), "a_00.txt");
    ASSERT_TRUE(form().opt_AddStrings(1).set_Value(true));
    EXPECT_EQ(preview(), "a_AA.txt");
    ASSERT_TRUE(form().cmb_Figure->set_Text("3"));
    EXPECT_EQ(preview(), "a_AAA.txt");
    ASSERT_TRUE(form().cmb_DateFormat->set_Text("yyyy"));
    ASSERT_TRUE(form().opt_AddStrings(3).set_Value(true));
    EXPECT_EQ(preview(), "a_2003.txt");
}

TEST_F(name_preview_test, it_follows_the_target_folder_and_its_files) {
    select(0);
    EXPECT_EQ(preview(), "a[00].txt");
    write_file(target_ / "a[00].txt", "taken");
    EXPECT_EQ(preview(), "a[00].txt") << "nothing told it yet";
    ASSERT_TRUE(form().file_To->Refresh());
    EXPECT_EQ(preview(), "a[01].txt");
    ASSERT_TRUE(form().dir_To->set_Path(source_.str()));
    EXPECT_EQ(preview(), "a[00].txt");
    // A copy run shows the next name at once.
    form().cmd_Copy_Click();
    EXPECT_EQ(preview(), "a[01].txt");
}

TEST_F(name_preview_test, a_file_that_would_not_be_copied_says_so) {
    ASSERT_TRUE(form().cmb_Figure->set_Text("1"));
    for (char digit = '0'; digit <= '9'; ++digit) {
        write_file(target_ / (std::string("a[") + digit + "].txt"), "taken");
    }
    ASSERT_TRUE(form().file_To->Refresh());
    select(0);
    EXPECT_EQ(preview(), "(not copied)");
}

} // namespace
} // namespace brimtag::testing
