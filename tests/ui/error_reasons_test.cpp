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
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 1 of 2 files; 1 not copied.");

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
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 0 of 1 file; 1 not copied.");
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
