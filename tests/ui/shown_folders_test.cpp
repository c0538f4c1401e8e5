// SPDX-License-Identifier: GPL-3.0-or-later
// Each side's path is the folder its lists show: a saved folder that cannot be opened at
// start-up is named once in the status line, the side's path follows its lists, and a
// copy goes into the folder the target lists show. Leaving an unchanged pattern box, or
// typing a pattern that lists the selected files, keeps the selection, so the next copy
// copies what the user selected.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace brimtag::testing {
namespace {

struct start_case {
    const char* name;
    bool source_gone;
    bool target_gone;
};

class shown_folders_test : public window_test, public ::testing::WithParamInterface<start_case> {};

TEST_P(shown_folders_test, a_saved_folder_that_cannot_be_opened_gives_way_to_the_shown_one) {
    const start_case& c = GetParam();
    write_file(source_ / "a.txt", "a");
    const std::string from = c.source_gone ? source_ / "gone" : source_.str();
    const std::string to = c.target_gone ? target_ / "gone" : target_.str();
    write_settings("[BrimTag]\nAddText_Figure=1\nPath_From=" + from + "\nPath_To=" + to + "\n");
    show_window();
    frm_Main& w = form();
    EXPECT_EQ(va_str_Path_From, w.file_From->Path());
    EXPECT_EQ(va_str_Path_To, w.file_To->Path());
    EXPECT_EQ(w.dir_To->Path(), w.file_To->Path());
    EXPECT_EQ(w.lbl_Target->Text(), "Copies go to " + w.file_To->Path());
    const std::string status = w.lbl_Status->Text();
    EXPECT_EQ(status.find("source folder " + from) != std::string::npos, c.source_gone) << status;
    EXPECT_EQ(status.find("target folder " + to) != std::string::npos, c.target_gone) << status;
    if (!c.source_gone) {
        // The copy lands where the target lists show, and nowhere else.
        ASSERT_TRUE(w.file_From->set_Selected(0, true));
        QTest::mouseClick(w.cmd_Copy->widget(), Qt::LeftButton);
        const std::string shown = w.file_To->Path();
        EXPECT_TRUE(entry_exists(shown + "/a[0].txt")) << shown;
        EXPECT_FALSE(entry_exists(to));
    }
}

INSTANTIATE_TEST_SUITE_P(starts, shown_folders_test,
                         ::testing::Values(start_case{"source_gone", true, false},
                                           start_case{"target_gone", false, true},
                                           start_case{"both_gone", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class pattern_refill_test : public window_test {};

TEST_F(pattern_refill_test, leaving_an_unchanged_pattern_box_keeps_the_selection) {
    write_file(source_ / "a.txt", "a");
    write_file(source_ / "b.txt", "b");
    write_saved_folders("1");
    show_window();
    activate_window();
    frm_Main& w = form();
    ASSERT_TRUE(w.file_From->set_Selected(1, true));
    focus(*w.cmb_FilePattern_From);
    focus(*w.file_From);
    EXPECT_EQ(w.cmb_FilePattern_From->Text(), "*.*");
    EXPECT_TRUE(w.file_From->Selected(1));
    QTest::mouseClick(w.cmd_Copy->widget(), Qt::LeftButton);
    EXPECT_EQ(folder_listing(target_.str()), "b[0].txt");
}

std::string selected_names(const file_list& list) {
    std::string names;
    for (int index = 0; index < list.ListCount(); ++index) {
        if (list.Selected(index)) {
            names += (names.empty() ? "" : " ") + list.List(index);
        }
    }
    return names;
}

// Typed keystroke by keystroke, a pattern passes through texts that list other files ("",
// "*.") on its way to one that lists the selected ones again.
TEST_F(pattern_refill_test, typing_a_pattern_keeps_the_selection_of_the_files_it_lists) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "notes.md"}) {
        write_file(source_ / name, name);
    }
    write_saved_folders("1");
    show_window();
    activate_window();
    frm_Main& w = form();
    file_list& list = *w.file_From;
    for (int index : {0, 2, 3}) {
        ASSERT_TRUE(list.set_Selected(index, true));
    }
    const auto type_pattern = [&](const char* pattern) {
        focus(*w.cmb_FilePattern_From);
        static_cast<QComboBox*>(w.cmb_FilePattern_From->widget())->lineEdit()->selectAll();
        QTest::keyClick(w.cmb_FilePattern_From->widget(), Qt::Key_Backspace);
        QTest::keyClicks(w.cmb_FilePattern_From->widget(), pattern);
        ASSERT_EQ(list.Pattern(), pattern);
    };
    type_pattern("*.txt");
    EXPECT_EQ(selected_names(list), "a.txt c.txt");
    // The file the pattern hid comes back selected with a pattern that shows it.
    type_pattern("*.*");
    EXPECT_EQ(selected_names(list), "a.txt c.txt notes.md");
    // A selection changed meanwhile is the one kept from then on.
    type_pattern("*.txt");
    ASSERT_TRUE(list.set_Selected(2, false));
    type_pattern("*.*");
    EXPECT_EQ(selected_names(list), "a.txt");
    // The copy takes what the list shows selected.
    QTest::mouseClick(w.cmd_Copy->widget(), Qt::LeftButton);
    EXPECT_EQ(folder_listing(target_.str()), "a[0].txt");
}

} // namespace
} // namespace brimtag::testing
