// SPDX-License-Identifier: GPL-3.0-or-later
// The browsing chains of both sides, the pattern boxes and the attribute boxes.

#include "tests/ui/window_fixture.h"

#include "browse/mounted_volumes.h"
#include "state/mod_brimtag.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

// Works the drive, folder and file lists of the From and To sides by keys, clicks and direct
// calls, and checks that a side's lists and its path variable end on the same folder while the
// other side stays put. SetUp lays out two small trees before a window exists; the browsing tests
// then start the window and compare a whole side through expect_side_at. The pattern box tests
// type into a combo box, and the attribute box tests click a check box, to see the listing change.
class browsing_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / "a.txt", "a");
        write_file(source_ / "ab.txt", "ab");
        write_file(source_ / "b.jpg", "b");
        write_file(source_ / ".hidden", "h");
        write_file(source_ / "sub/inner.txt", "i");
        write_file(target_ / ".target_hidden", "h");
        write_file(target_ / "t.txt", "t");
        write_file(target_ / "deeper/t2.txt", "t");
        write_saved_folders();
    }

    // Holds references, so an expectation reads the lists and the path variable as they are at
    // that moment. A side must not outlive the form it was taken from.
    struct side {
        drive_list& drv;
        folder_list& dir;
        file_list& file;
        std::string& path;
    };
    side from() {
        return {*form().drv_From, *form().dir_From, *form().file_From, va_str_Path_From};
    }
    side to() { return {*form().drv_To, *form().dir_To, *form().file_To, va_str_Path_To}; }

    // Opens a subfolder the way a user does: highlight it, press Enter.
    static void open_subfolder(folder_list& list, const std::string& name) {
        // The list gives whole paths, so the name is joined to the open folder before comparing.
        // Counting from 0 leaves out the parent, which is reached at index -2.
        for (int index = 0; index < list.ListCount(); ++index) {
            if (list.List(index) == list.Path() + "/" + name) {
                ASSERT_TRUE(list.set_ListIndex(index));
                QTest::keyClick(list.view(), Qt::Key_Return);
                return;
            }
        }
        FAIL() << "no subfolder " << name << " in " << list.Path();
    }

    // Plain expectations rather than assertions, so one call reports each part of the side that
    // lags behind.
    static void expect_side_at(const side& s, const std::string& folder) {
        EXPECT_EQ(s.dir.Path(), folder);
        EXPECT_EQ(s.file.Path(), folder);
        EXPECT_EQ(s.path, folder);
        EXPECT_EQ(s.drv.Drive(), "/");
    }

    // Types into a box that has the focus, one keystroke at a time.
    static void clear_box(combo_box& box) {
        box.widget()->setFocus();
        // With the whole text selected, one Backspace empties the box at once instead of
        // shortening the pattern letter by letter. The cast needs an editable combo box, as
        // lineEdit() is null in others.
        static_cast<QComboBox*>(box.widget())->lineEdit()->selectAll();
        QTest::keyClick(box.widget(), Qt::Key_Backspace);
    }
};

TEST_F(browsing_test, opening_a_folder_brings_the_file_list_and_the_path_variable_along) {
    show_window();
    open_subfolder(*form().dir_From, "sub");
    expect_side_at(from(), source_ / "sub");
    EXPECT_EQ(listed_names(*form().file_From), "inner.txt");
    expect_side_at(to(), target_.str());

    open_subfolder(*form().dir_To, "deeper");
    expect_side_at(to(), target_ / "deeper");
    expect_side_at(from(), source_ / "sub");

    // Going up: the parent is an entry of the list above the open folder.
    ASSERT_TRUE(form().dir_To->set_ListIndex(-2));
    QTest::keyClick(form().dir_To->view(), Qt::Key_Return);
    expect_side_at(to(), target_.str());
}

TEST_F(browsing_test, code_that_moves_a_file_list_moves_its_side) {
    start_window();
    // The move starts at the last list of the chain, so the folder list and the path variable have
    // to follow it backwards.
    ASSERT_TRUE(form().file_To->set_Path(source_ / "sub"));
    expect_side_at(to(), source_ / "sub");
    expect_side_at(from(), source_.str());
}

TEST_F(browsing_test, a_drive_whose_folder_cannot_be_opened_sends_the_side_back_to_its_drive) {
    // A second drive whose mount point is gone (a stick pulled out without unmounting).
    const std::string absent = "/mnt/brimtag-absent-" + std::to_string(::getpid());
    ASSERT_FALSE(std::filesystem::exists(absent));
    // Written in the format of /proc/self/mountinfo, whose fifth field is the mount point: "/" in
    // the first line, the absent folder in the second. It has to be in place before the window
    // fills its drive lists.
    override_mount_table("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                         "2 1 8:17 / " +
                         absent + " rw - vfat /dev/sdb1 rw\n");
    show_window();
    drive_list& drv = *form().drv_From;
    ASSERT_EQ(drv.ListCount(), 2);
    ASSERT_EQ(drv.List(1), absent);

    // The user picks the second drive in the list.
    drv.widget()->setFocus();
    // The list starts on "/", its first entry, so one Down picks index 1. That drive's folder
    // can't be opened, and the side ends at "/" rather than back in source_.
    QTest::keyClick(drv.widget(), Qt::Key_Down);
    // All three lists end on the drive of the folder that was shown, and the path
    // variable agrees with them.
    expect_side_at(from(), "/");
    // The other side did not move.
    expect_side_at(to(), target_.str());
}

TEST_F(browsing_test, each_keystroke_in_a_pattern_box_applies_the_text_typed_so_far) {
    show_window();
    combo_box& box = *form().cmb_FilePattern_From;
    clear_box(box);
    // Each pair is a key and the listing after it. The pattern grows from "*" to "*b", "*b*" and
    // "*b*g": no name ends in b, so the second lists nothing; ab.txt and b.jpg contain a b, and of
    // these only b.jpg ends in g.
    const std::vector<std::pair<char, std::string>> typing = {
        {'*', "a.txt ab.txt b.jpg"}, {'b', ""}, {'*', "ab.txt b.jpg"}, {'g', "b.jpg"}};
    std::string typed;
    for (const auto& [key, shown] : typing) {
        QTest::keyClick(box.widget(), key);
        typed += key;
        EXPECT_EQ(form().file_From->Pattern(), typed);
        EXPECT_EQ(listed_names(*form().file_From), shown) << typed;
    }
    // The other side's list is not touched.
    EXPECT_EQ(form().file_To->Pattern(), "*.*");
    EXPECT_EQ(listed_names(*form().file_To), ".target_hidden t.txt");
}

TEST_F(browsing_test, leaving_a_pattern_box_records_its_text_or_puts_the_default_back) {
    show_window();
    // Leaving a box is a focus change, and Qt gives focus events to widgets of the active window,
    // so the window has to be active first.
    activate_window();
    combo_box& box = *form().cmb_FilePattern_From;
    focus(box);
    clear_box(box);
    EXPECT_EQ(form().file_From->Pattern(), "");
    focus(*form().cmb_FilePattern_To);
    // The empty text is not recorded; "*.*" is back and the list shows all files again.
    EXPECT_EQ(box.Text(), "*.*");
    EXPECT_EQ(va_var_FilePattern_From[0], "");
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(listed_names(*form().file_From), "a.txt ab.txt b.jpg");

    // Coming back also leaves the target box, which records its "*.*" in slot 0; the last
    // expectation checks that.
    focus(box);
    clear_box(box);
    QTest::keyClicks(box.widget(), "*.jpg");
    focus(*form().cmb_FilePattern_To);
    EXPECT_EQ(va_var_FilePattern_From[0], "*.jpg");
    EXPECT_EQ(box.ListCount(), 1);
    EXPECT_EQ(box.Text(), "*.jpg");
    EXPECT_EQ(listed_names(*form().file_From), "b.jpg");
    // The target box was left too, with its own text.
    EXPECT_EQ(va_var_FilePattern_To[0], "*.*");
}

struct attribute_case {
    const char* box;   // the attribute box clicked
    const char* entry; // the source entry that it brings in or takes out
    bool shown_at_start;
};

// GoogleTest finds this by the argument's type and names the case in its messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const attribute_case& c, std::ostream* out) {
    *out << c.box << " and " << c.entry;
}

class attribute_box_test : public browsing_test,
                           public ::testing::WithParamInterface<attribute_case> {};

TEST_P(attribute_box_test, a_box_drives_its_flag_of_the_source_list_only) {
    const attribute_case& c = GetParam();
    if (std::string(c.entry) == "locked.txt") {
        if (running_as_root()) { // root may write every file: nothing is read-only to it
            run_as_unprivileged_user();
            return;
        }
        write_file(source_ / "locked.txt", "l");
        ::chmod((source_ / "locked.txt").c_str(), 0444);
        write_file(target_ / "locked.txt", "l");
        ::chmod((target_ / "locked.txt").c_str(), 0444);
    } else if (std::string(c.entry) == "pipe") {
        ASSERT_EQ(::mkfifo((source_ / "pipe").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((target_ / "pipe").c_str(), 0600), 0);
    }
    show_window();
    auto* box = form().form().widget()->findChild<QWidget*>(c.box);
    ASSERT_NE(box, nullptr);
    const auto lists = [&](const file_list& list) {
        for (int index = 0; index < list.ListCount(); ++index) {
            if (list.List(index) == c.entry) {
                return true;
            }
        }
        return false;
    };
    const std::string target_entry =
        std::string(c.entry) == ".hidden" ? ".target_hidden" : std::string(c.entry);
    const auto target_lists = [&] {
        for (int index = 0; index < form().file_To->ListCount(); ++index) {
            if (form().file_To->List(index) == target_entry) {
                return true;
            }
        }
        return false;
    };
    EXPECT_EQ(lists(*form().file_From), c.shown_at_start);
    EXPECT_TRUE(target_lists());
    // QTest clicks the centre by default, which in a Qt check box wider than its text can miss;
    // this point lies by the corner instead.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // For locked.txt the listing goes yes, no, yes over the two clicks; for .hidden and pipe it
    // goes no, yes, no.
    EXPECT_EQ(lists(*form().file_From), !c.shown_at_start);
    EXPECT_TRUE(target_lists());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(lists(*form().file_From), c.shown_at_start);
}

INSTANTIATE_TEST_SUITE_P(boxes, attribute_box_test,
                         ::testing::Values(attribute_case{"chk_From_Hidden", ".hidden", false},
                                           attribute_case{"chk_From_System", "pipe", false},
                                           attribute_case{"chk_From_ReadOnly", "locked.txt", true}),
                         [](const ::testing::TestParamInfo<attribute_case>& info) {
                             return std::string(info.param.box);
                         });

TEST_F(browsing_test, normal_and_archive_each_admit_the_plain_files) {
    show_window();
    QTest::mouseClick(form().chk_From_Normal->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    // The listing is the same before and after this click because Archive still admits the files,
    // so the flag itself is checked to show that the click landed.
    EXPECT_FALSE(form().file_From->Normal());
    EXPECT_EQ(listed_names(*form().file_From), "a.txt ab.txt b.jpg");
    QTest::mouseClick(form().chk_From_Archive->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(listed_names(*form().file_From), "");
    EXPECT_EQ(listed_names(*form().file_To), ".target_hidden t.txt");
}

} // namespace
} // namespace brimtag::testing
