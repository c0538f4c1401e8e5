// SPDX-License-Identifier: GPL-3.0-or-later
// The copy command from the window: the selected entries in list order, the settings on
// disk before the first copy, the error view, the stamp of a run, a run nested in
// another, and the progress line.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"
#include "tests/support/copy_watch.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace brimtag::testing {
namespace {

// Selects entries in the source list, starts a run by click, menu or direct call, and compares the
// target folder, the run's file list, the error view and the progress line with what the run
// should leave. SetUp writes sources and settings before the window is shown; files written later
// need a Refresh to be listed. Tests that must look inside a run install a plain function through
// name_watch. Such functions share data with the test through variables at namespace scope, which
// outlive a test and so are set again before use. A second fixture copies from the root folder.
class copy_command_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        // Each file holds its own name, so the content of a copy tells which source it came from:
        // d(0).txt must read "d.txt".
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            write_file(source_ / name, name);
        }
        write_saved_folders("1");
        show_window();
    }

    // Selects the entries of the source list that bear these names, in the order given.
    void select(std::initializer_list<const char*> names) {
        file_list& list = *form().file_From;
        for (const char* name : names) {
            bool found = false;
            for (int index = 0; index < list.ListCount(); ++index) {
                if (list.List(index) == name) {
                    ASSERT_TRUE(list.set_Selected(index, true));
                    found = true;
                }
            }
            ASSERT_TRUE(found) << name;
        }
    }

    // The run takes place inside the click, so its results can be read as soon as this returns.
    void press_copy() { QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton); }

    std::vector<std::string> file_list_entries() const {
        std::vector<std::string> entries;
        // upper() is the last index, not a count, and slot 0 holds no path: a run without a
        // selection gives {""}, and two files fill slots 1 and 2.
        for (int index = 0; index <= va_var_FileList.upper(); ++index) {
            entries.push_back(va_var_FileList[index]);
        }
        return entries;
    }
};

TEST_F(copy_command_test, the_selected_entries_are_copied_in_list_order) {
    // Selects index 3 before index 1, yet the run must take b.txt first.
    select({"d.txt", "b.txt"});
    ASSERT_TRUE(form().cmb_Front->set_Text("("));
    ASSERT_TRUE(form().cmb_Rear->set_Text(")"));
    press_copy();
    EXPECT_EQ(file_list_entries(),
              (std::vector<std::string>{"", source_ / "b.txt", source_ / "d.txt"}));
    EXPECT_EQ(va_str_AddText_Front, "(");
    EXPECT_EQ(va_str_AddText_Rear, ")");
    EXPECT_EQ(folder_listing(target_.str()), "b(0).txt d(0).txt");
    EXPECT_EQ(read_file(target_ / "d(0).txt"), "d.txt");
    // The target list shows the new copies; the run had no error line.
    EXPECT_EQ(listed_names(*form().file_To), "b(0).txt d(0).txt");
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_EQ(form().txt_ViewError->Text(), "");
}

TEST_F(copy_command_test, the_texts_are_taken_from_their_boxes_also_when_they_are_off) {
    select({"a.txt"});
    ASSERT_TRUE(form().chk_Use_Front->set_Value(0));
    ASSERT_TRUE(form().cmb_Front->set_Text("<never>"));
    form().mnu_File_Copy->action()->trigger();
    EXPECT_EQ(va_str_AddText_Front, "<never>");
    // The counter and the rear text are still on, so a.txt becomes a, 0 and ] with no front text,
    // though the variable has taken "<never>" from the box.
    EXPECT_EQ(folder_listing(target_.str()), "a0].txt");
}

TEST_F(copy_command_test, without_a_selection_a_run_saves_and_copies_nothing) {
    // A value changed in memory after the window started shows that the run saved the settings
    // even with no file to copy.
    va_num_AddText_Figure = 4;
    press_copy();
    EXPECT_EQ(file_list_entries(), std::vector<std::string>{""});
    EXPECT_EQ(folder_listing(target_.str()), "");
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_NE(read_file(program_ / "brimtag.ini").find("AddText_Figure=4\n"), std::string::npos);
}

// What the settings file held when the first copy took its name.
std::string settings_at_first_copy;
std::string settings_path_for_hook;

void read_settings_at_copy(const std::string&, const std::string&) {
    // Text already held is kept, so a later copy in the same run does not replace what the first
    // one saw.
    if (settings_at_first_copy.empty()) {
        settings_at_first_copy = read_file(settings_path_for_hook);
    }
}

TEST_F(copy_command_test, the_settings_are_on_disk_before_the_first_copy) {
    settings_at_first_copy.clear();
    settings_path_for_hook = program_ / "brimtag.ini";
    const name_watch watch(&read_settings_at_copy);
    select({"a.txt"});
    // Set after the window is up, so these values can reach the file through a save by the run
    // alone.
    va_num_AddText_Figure = 6;
    va_var_AddText_Rear[0] = "-rear-";
    press_copy();
    EXPECT_NE(settings_at_first_copy.find("AddText_Figure=6\n"), std::string::npos)
        << settings_at_first_copy;
    EXPECT_NE(settings_at_first_copy.find("Path_To=" + target_.str() + "\n"), std::string::npos);
    EXPECT_NE(settings_at_first_copy.find("[AddText_Rear]\n0=-rear-\n"), std::string::npos);
}

TEST_F(copy_command_test, the_error_view_shows_each_error_line_and_hides_after_a_clean_run) {
    // With one counter position the ten digit names are all there is.
    for (const char* base : {"a", "b"}) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            // a[0].txt to a[9].txt and the same for b, 20 files in all, leave both sources without
            // a free name.
            write_file(target_ / (std::string(base) + "[" + digit + "].txt"), "taken");
        }
    }
    ASSERT_TRUE(form().file_From->Refresh());
    select({"a.txt", "b.txt"});
    press_copy();
    EXPECT_TRUE(form().txt_ViewError->Visible());
    const std::string lines = form().txt_ViewError->Text();
    EXPECT_EQ(lines, "can't Copy [" + (source_ / "a.txt") + "]\n" + "can't Copy [" +
                         (source_ / "b.txt") + "]\n")
        << "CR LF ends each line in the box; Qt shows it as one line break";
    EXPECT_EQ(read_file(target_ / "a[0].txt"), "taken");

    // The view keeps its lines until the next run, which clears it after its copy.
    ASSERT_TRUE(form().file_From->Refresh());
    select({"c.txt"});
    press_copy();
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_EQ(form().txt_ViewError->Text(), "");
    EXPECT_TRUE(entry_exists(target_ / "c[0].txt"));
}

TEST_F(copy_command_test, nothing_can_be_typed_into_the_error_view) {
    ASSERT_TRUE(form().txt_ViewError->set_Text("line\r\n"));
    ASSERT_TRUE(form().txt_ViewError->set_Visible(true));
    QWidget* view = form().txt_ViewError->widget();
    view->setFocus();
    QTest::keyClicks(view, "typed");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(form().txt_ViewError->Text(), "line\n");
}

// The clock moves on by a second at every reading.
local_date_time moving_time;
local_date_time read_moving_time() {
    // At 59 the second goes to 0 and the minute moves on, so two readings in a row differ in the
    // stamp. A file stamped from a later reading than the start would therefore get another name.
    moving_time.second = (moving_time.second + 1) % 60;
    if (moving_time.second == 0) {
        moving_time.minute = (moving_time.minute + 1) % 60;
    }
    return moving_time;
}

// Each copy takes longer than a tick of the stamp timer would take to come twice.
void slow_copy(const std::string&, const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST_F(copy_command_test, every_file_of_a_date_time_run_gets_the_stamp_of_its_start) {
    constexpr int file_count = 20;
    for (int i = 0; i < file_count; ++i) {
        // Names run from s100 to s119; equal length keeps their sorted order the order of the
        // numbers, which the expected listing relies on.
        write_file(source_ / ("s" + std::to_string(100 + i) + ".txt"), "s");
    }
    ASSERT_TRUE(form().file_From->Refresh());
    // The pattern drops a.txt to d.txt from the list, so the loop can select all that is left.
    ASSERT_TRUE(form().cmb_FilePattern_From->set_Text("s*.txt"));
    for (int index = 0; index < form().file_From->ListCount(); ++index) {
        ASSERT_TRUE(form().file_From->set_Selected(index, true));
    }
    ASSERT_EQ(form().file_From->ListCount(), file_count);
    moving_time = pinned_time;
    set_clock_source(&read_moving_time);
    ASSERT_TRUE(form().cmb_DateFormat->set_Text("hhnnss"));
    ASSERT_TRUE(form().opt_AddStrings(3).set_Value(true));
    // Read before the run: afterwards it could be a later stamp, as the timer is on again by then.
    const std::string stamp = form().txt_DateTimeStrings->Text();
    // Twenty copies of at least 60 ms each make the run 1.2 s or longer, time enough for the stamp
    // to move if the timer were left on.
    const name_watch watch(&slow_copy);

    form().cmd_Copy_Click();

    std::string expected;
    for (int i = 0; i < file_count; ++i) {
        expected += (i == 0 ? "" : " ") + ("s" + std::to_string(100 + i) + "[" + stamp + "].txt");
    }
    EXPECT_EQ(folder_listing(target_.str()), expected);
    EXPECT_TRUE(form().timer_DateTime_String->Enabled()) << "the stamp follows the clock again";
}

TEST_F(copy_command_test, a_run_with_a_counter_leaves_the_stamp_timer_off) {
    select({"a.txt"});
    press_copy();
    EXPECT_FALSE(form().timer_DateTime_String->Enabled());
}

TEST_F(copy_command_test, a_copy_command_given_during_a_run_runs_a_whole_second_run_inside_it) {
    select({"a.txt", "b.txt", "c.txt"});
    // The first run yields after its first entry; the second command comes then.
    int nested_runs = 0;
    // A zero timer fires when events are next processed, which happens inside the first run.
    QTimer::singleShot(0, form().form().widget(), [&] {
        ++nested_runs;
        form().mnu_File_Copy->action()->trigger();
    });
    form().cmd_Copy_Click();
    // No events are processed between the run's return and this line, so a count of 1 proves that
    // the second command came during the run.
    EXPECT_EQ(nested_runs, 1);
    // The second run copied the three; the first went on appending to the list the second
    // had rebuilt, and copied what that list held: nothing is lost and nothing replaced.
    EXPECT_EQ(file_list_entries(),
              (std::vector<std::string>{"", source_ / "a.txt", source_ / "b.txt", source_ / "c.txt",
                                        source_ / "b.txt", source_ / "c.txt"}));
    // Eight copies: three from the second run and five from the first, whose list by then held
    // a.txt once and b.txt and c.txt twice. That makes two copies of a and three each of b and c.
    EXPECT_EQ(folder_listing(target_.str()),
              "a[0].txt a[1].txt b[0].txt b[1].txt b[2].txt c[0].txt c[1].txt c[2].txt");
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_FALSE(form().lbl_Progress->Visible());
}

// The progress line as the copy of each file completes.
struct progress_seen {
    bool visible = false;
    std::string caption;
};
std::vector<progress_seen> progress_at_names;
// Borrowed from the fixture; the test sets it before it installs the hook, which reads it
// unchecked.
frm_Main* progress_window = nullptr;

void look_at_progress(const std::string&, const std::string&) {
    progress_at_names.push_back(
        {progress_window->lbl_Progress->Visible() && progress_window->prg_Progress->Visible(),
         progress_window->lbl_Progress->Caption()});
}

TEST_F(copy_command_test, the_progress_line_shows_only_while_a_run_copies) {
    EXPECT_FALSE(form().lbl_Progress->Visible());
    EXPECT_FALSE(form().prg_Progress->Visible());
    write_file(source_ / "big.bin", std::string(std::size_t{20} << 20, 'x'));
    ASSERT_TRUE(form().file_From->Refresh());
    select({"big.bin"});
    progress_at_names.clear();
    progress_window = &form();
    const name_watch watch(&look_at_progress);
    press_copy();
    ASSERT_EQ(progress_at_names.size(), 1u);
    EXPECT_TRUE(progress_at_names[0].visible);
    EXPECT_EQ(progress_at_names[0].caption, "File 1 of 1");
    EXPECT_FALSE(form().lbl_Progress->Visible());
    EXPECT_FALSE(form().prg_Progress->Visible());
    EXPECT_TRUE(entry_exists(target_ / "big[0].bin"));
}

// A source folder that is the root: the entries' paths have one separator.
class root_copy_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        if (::access("/", W_OK) != 0) {
            GTEST_SKIP() << "the root folder is not writable here";
        }
        name_ = "brimtag-root-test-" + std::to_string(::getpid()) + ".txt";
        write_file("/" + name_, "r");
        write_settings("[BrimTag]\nPath_From=/\nPath_To=" + target_.str() + "\n");
        show_window();
    }
    void TearDown() override {
        // TearDown runs after a skip in SetUp too. The name is set after the access check, so an
        // empty one means that nothing was written to the root folder.
        if (!name_.empty()) {
            ::unlink(("/" + name_).c_str());
        }
        window_test::TearDown();
    }
    std::string name_;
};

TEST_F(root_copy_test, entries_of_the_root_folder_get_a_single_separator) {
    file_list& list = *form().file_From;
    for (int index = 0; index < list.ListCount(); ++index) {
        if (list.List(index) == name_) {
            ASSERT_TRUE(list.set_Selected(index, true));
        }
    }
    form().cmd_Copy_Click();
    EXPECT_EQ(va_var_FileList.upper(), 1);
    ASSERT_TRUE(va_var_FileList.has(1));
    // Folder "/" plus a separator plus the name would give two slashes; the path must have one.
    EXPECT_EQ(va_var_FileList[1], "/" + name_);
    EXPECT_EQ(read_file(target_ / ("brimtag-root-test-" + std::to_string(::getpid()) + "[0].txt")),
              "r");
}

} // namespace
} // namespace brimtag::testing
