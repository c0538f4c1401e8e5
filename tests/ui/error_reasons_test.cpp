// SPDX-License-Identifier: GPL-3.0-or-later
// The error view after a run: each line with the reason beside it (the line's tooltip and
// the view's accessible description) beside the run's summary in the status line, and
// names shown escaped while the error list keeps them as they are.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <filesystem>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

class error_reasons_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        for (const char* name : {"a.txt", "b.txt"}) {
            write_file(source_ / name, name);
        }
        // With one counter position the ten digit names are all there is.
        for (char digit = '0'; digit <= '9'; ++digit) {
            write_file(target_ / (std::string("a[") + digit + "].txt"), "taken");
        }
        write_saved_folders("1");
        show_window();
    }

    void select(const std::vector<std::string>& names) {
        file_list& list = *form().file_From;
        for (const std::string& name : names) {
            for (int index = 0; index < list.ListCount(); ++index) {
                if (list.List(index) == name) {
                    ASSERT_TRUE(list.set_Selected(index, true));
                }
            }
        }
    }

    void press_copy() { QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton); }

    QPlainTextEdit& view() { return *static_cast<QPlainTextEdit*>(form().txt_ViewError->widget()); }

    // The tooltip that pointing at the line shows ("" for none).
    std::string tooltip_of_line(int line) {
        QPlainTextEdit& edit = view();
        const QTextBlock block = edit.document()->findBlockByNumber(line);
        const QPoint at = edit.cursorRect(QTextCursor(block)).center();
        QHelpEvent help(QEvent::ToolTip, at, edit.viewport()->mapToGlobal(at));
        QApplication::sendEvent(edit.viewport(), &help);
        const std::string text = QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
        QToolTip::hideText();
        return text;
    }
};

TEST_F(error_reasons_test, each_line_has_its_reason_beside_it_and_the_run_is_summed_up) {
    ASSERT_TRUE(form().file_From->Refresh());
    select({"a.txt", "b.txt"});
    press_copy();
    const std::string line = "can't Copy [" + (source_ / "a.txt") + "]";
    const std::string reason = "every name from 'a[0].txt' to 'a[9].txt' is taken";
    // The view's lines are the run's error lines, exactly.
    EXPECT_EQ(form().txt_ViewError->Text(), line + "\n");
    EXPECT_EQ(tooltip_of_line(0), line + "\n" + reason);
    EXPECT_EQ(view().accessibleDescription().toStdString(), line + ": " + reason);
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 1 of 2 files; 1 not copied: " + reason + ".");

    // A clean run says so, and no reason of the last run stays behind.
    ASSERT_TRUE(form().file_From->Refresh());
    select({"b.txt"});
    press_copy();
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_EQ(view().accessibleDescription().toStdString(), "");
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 1 of 1 file.");
}

TEST_F(error_reasons_test, a_failed_copy_gives_both_its_lines_the_reason) {
    ASSERT_TRUE(form().file_From->Refresh());
    select({"b.txt"});
    ASSERT_TRUE(form().cmb_Front->set_Text("x/"));
    press_copy();
    const std::string reason = "the front text holds '/'";
    EXPECT_EQ(form().txt_ViewError->Text(),
              "ERROR can't FileCopy\ncan't Copy [" + (source_ / "b.txt") + "]\n");
    EXPECT_EQ(tooltip_of_line(0), "ERROR can't FileCopy\n" + reason);
    EXPECT_EQ(tooltip_of_line(1), "can't Copy [" + (source_ / "b.txt") + "]\n" + reason);
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 0 of 1 file; 1 not copied: " + reason + ".");
}

// The keyboard reaches the reasons: the text cursor moving onto a line shows its reason on
// the status line, and a line without one brings the summary back.
TEST_F(error_reasons_test, the_line_under_the_text_cursor_tells_its_reason_on_the_status_line) {
    ASSERT_TRUE(form().file_From->Refresh());
    select({"a.txt", "b.txt"});
    press_copy();
    const std::string summary = form().lbl_Status->Text();
    activate_window();
    focus(*form().txt_ViewError);
    QWidget* edit = QApplication::focusWidget();
    ASSERT_EQ(edit, &view());
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(form().lbl_Status->Text(), summary); // the empty line after the last
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(form().lbl_Status->Text(), "every name from 'a[0].txt' to 'a[9].txt' is taken");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(form().lbl_Status->Text(), summary);
}

// Names that would forge lines or carry control sequences: one line each in the view,
// escaped; the error list keeps the path the copy used.
TEST_F(error_reasons_test, hostile_names_show_escaped_one_line_each) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"fake]\nERROR can't FileCopy\ncan't Copy [fake2",
         "fake]\\nERROR can't FileCopy\\ncan't Copy [fake2"},
        {"t\x1b]0;owned\x07.txt", "t\\x1b]0;owned\\x07.txt"},
        {"caf\xe9.txt", "caf\\xe9.txt"},
        {"back\\slash.txt", "back\\\\slash.txt"},
    };
    std::vector<std::string> selected;
    for (const auto& [raw, shown] : names) {
        write_file(source_ / raw, "x");
        selected.push_back(raw);
    }
    ASSERT_TRUE(form().file_From->Refresh());
    select(selected);
    ASSERT_TRUE(form().cmb_Front->set_Text("x/"));
    press_copy();
    std::string expected;
    std::vector<std::string> kept;
    // The list shows the names in its own order; the view follows it.
    for (int index = 0; index < form().file_From->ListCount(); ++index) {
        for (const auto& [raw, shown] : names) {
            if (form().file_From->List(index) == raw) {
                expected += "ERROR can't FileCopy\ncan't Copy [" + (source_ / shown) + "]\n";
                kept.push_back("can't Copy [" + (source_ / raw) + "]");
            }
        }
    }
    EXPECT_EQ(form().txt_ViewError->Text(), expected);
    EXPECT_EQ(view().document()->blockCount(), static_cast<int>(2 * names.size() + 1));
    std::vector<std::string> listed;
    for (int index = va_var_ErrorList.lower(); index <= va_var_ErrorList.upper(); ++index) {
        if (va_var_ErrorList[index].rfind("can't Copy [", 0) == 0) {
            listed.push_back(va_var_ErrorList[index]);
        }
    }
    EXPECT_EQ(listed, kept);
}

// The status line names why files were not copied: the one reason they share, or the most
// common one and how many others there are.
class not_copied_reason_test : public window_test {};

TEST_F(not_copied_reason_test, the_summary_names_the_reason_of_the_files_not_copied) {
    if (running_as_root()) { // root may write into every folder and read every file
        run_as_unprivileged_user();
        return;
    }
    for (const char* name : {"b.txt", "c.txt", "d.txt"}) {
        write_file(source_ / name, name);
    }
    write_saved_folders("1");
    show_window();
    const auto copy_all = [&] {
        file_list& list = *form().file_From;
        ASSERT_TRUE(list.Refresh());
        for (int index = 0; index < list.ListCount(); ++index) {
            ASSERT_TRUE(list.set_Selected(index, true));
        }
        QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    };

    // A read-only target: one reason for all.
    ASSERT_EQ(::chmod(target_.str().c_str(), 0555), 0);
    copy_all();
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 0 of 3 files; 3 not copied: Permission denied.");

    // Two sources that cannot be read and one whose names are all taken.
    ASSERT_EQ(::chmod(target_.str().c_str(), 0755), 0);
    for (char digit = '0'; digit <= '9'; ++digit) {
        write_file(target_ / (std::string("b[") + digit + "].txt"), "taken");
    }
    for (const char* name : {"c.txt", "d.txt"}) {
        ASSERT_EQ(::chmod((source_ / name).c_str(), 0), 0);
    }
    copy_all();
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 0 of 3 files; 3 not copied: Permission denied "
                                         "(2 files) and 1 other reason.");
}

// The status line names the target folder; a folder name cannot break it either.
class status_line_test : public window_test {};

TEST_F(status_line_test, the_target_folder_is_shown_escaped) {
    const std::string hostile = target_ / "x\x1b[2Jy\\z";
    std::filesystem::create_directories(hostile);
    write_settings("[BrimTag]\nPath_From=" + source_.str() + "\nPath_To=" + hostile + "\n");
    show_window();
    EXPECT_EQ(form().lbl_Target->Text(), "Copies go to " + (target_ / "x\\x1b[2Jy\\\\z"));
}

} // namespace
} // namespace brimtag::testing
