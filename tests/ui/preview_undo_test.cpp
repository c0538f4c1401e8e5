// SPDX-License-Identifier: GPL-3.0-or-later
// The run previewed and taken back from the window: File -> Preview copy (and its key)
// shows every selected file with the name it would receive and creates nothing, Copy in it
// makes exactly those names; File -> Undo last copy asks with the count and the folder,
// removes only what is unchanged, and reports in the error view as a run does.

#include "tests/ui/window_fixture.h"

#include "journal/journal_format.h"
#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "ui/frm_main/undo_confirmation.h"
#include "ui/kit/message_box.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

// The whole text of the undo's question, as its tooltip holds it.
QString question_of(QWidget& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label != nullptr ? label->toolTip() : QString();
}

class preview_undo_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        for (const char* name : {"a.txt", "b.txt"}) {
            write_file(source_ / name, name);
        }
        write_file(target_ / "a0.txt", "taken");
        write_saved_folders("1");
        show_window();
        take_shown_message_boxes();
        // Plain names: no front or rear text unless a test asks for one.
        ASSERT_TRUE(form().chk_Use_Front->set_Value(0));
        ASSERT_TRUE(form().chk_Use_Rear->set_Value(0));
    }
    void TearDown() override {
        stop_answering_message_boxes();
        window_test::TearDown();
    }

    void select_all() {
        file_list& list = *form().file_From;
        for (int index = 0; index < list.ListCount(); ++index) {
            ASSERT_TRUE(list.set_Selected(index, true));
        }
    }
    void press_copy() { QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton); }

    // What the preview dialog showed: its sum, then "file -> name" for each row.
    std::vector<std::string> preview_shown(QWidget& dialog) {
        std::vector<std::string> shown;
        shown.push_back(dialog.findChild<QLabel*>("lbl_RunPreview_Sum")->text().toStdString());
        const QAbstractItemModel* rows = dialog.findChild<QTableView*>("tbl_RunPreview")->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            shown.push_back(rows->index(row, 0).data().toString().toStdString() + " -> " +
                            rows->index(row, 1).data().toString().toStdString());
        }
        return shown;
    }

    // Undo with the question answered: the question's whole text comes back.
    std::string undo_answering(const char* button) {
        std::string question;
        on_next_dialog([&question, button](QWidget& box) {
            question = question_of(box).toStdString();
            press(box, button);
        });
        form().mnu_File_Undo->action()->trigger();
        return question;
    }
};

TEST_F(preview_undo_test, the_preview_shows_every_name_and_creates_nothing) {
    select_all();
    std::vector<std::string> shown;
    on_next_dialog([&](QWidget& dialog) {
        shown = preview_shown(dialog);
        press(dialog, "cmd_RunPreview_Close");
    });
    form().mnu_File_Preview->action()->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"2 files would be copied into " + target_.str() +
                                                   ". Nothing has been created yet.",
                                               "a.txt -> a1.txt", "b.txt -> b0.txt"}));
    EXPECT_EQ(folder_listing(target_.str()), "a0.txt");
}

// The rows are as tall as a file list's; the reason of a file that would not be copied goes
// on over further lines of its row instead of ending in "…".
TEST_F(preview_undo_test, preview_rows_have_the_list_height_and_a_long_reason_wraps) {
    const std::string base = "alpha_shot_of_the_northern_lights_over_the_harbour_at_midnight";
    write_file(source_ / (base + ".txt"), "long");
    for (int digit = 0; digit < 10; ++digit) {
        write_file(target_ / (base + std::to_string(digit) + ".txt"), "taken");
    }
    ASSERT_TRUE(form().file_From->Refresh());
    select_all();
    int normal = 0;
    int single = 0;
    int wrapped = 0;
    std::string reason;
    on_next_dialog([&](QWidget& dialog) {
        auto* table = dialog.findChild<QTableView*>("tbl_RunPreview");
        QListView list;
        list.setFont(table->font());
        QStringListModel names({"a.txt"});
        list.setModel(&names);
        normal = list.sizeHintForRow(0);
        single = table->rowHeight(0);
        wrapped = table->rowHeight(1); // the long name sorts between a.txt and b.txt
        reason = table->model()->index(1, 1).data().toString().toStdString();
        press(dialog, "cmd_RunPreview_Close");
    });
    form().mnu_File_Preview->action()->trigger();
    EXPECT_EQ(reason.rfind("not copied: every name from", 0), 0u) << reason;
    EXPECT_GT(normal, 0);
    EXPECT_EQ(single, normal);
    EXPECT_GE(wrapped, 2 * normal);
}

TEST_F(preview_undo_test, copy_in_the_preview_makes_the_names_it_showed) {
    write_file(source_ / "c.txt", "c.txt");
    ASSERT_TRUE(form().file_From->Refresh());
    select_all();
    ASSERT_TRUE(form().chk_Use_Front->set_Value(1));
    ASSERT_TRUE(form().cmb_Front->set_Text("x/y"));
    std::vector<std::string> shown;
    on_next_dialog([&](QWidget& dialog) {
        shown = preview_shown(dialog);
        press(dialog, "cmd_RunPreview_Close");
    });
    form().mnu_File_Preview->action()->trigger();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1], "a.txt -> not copied: the front text holds '/'");

    ASSERT_TRUE(form().cmb_Front->set_Text("-"));
    on_next_dialog([&](QWidget& dialog) {
        shown = preview_shown(dialog);
        press(dialog, "cmd_RunPreview_Copy");
    });
    // The key opens it as the menu item does.
    activate_window();
    QTest::keyClick(form().form().widget(), Qt::Key_Return,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown, (std::vector<std::string>{"3 files would be copied into " + target_.str() +
                                                   ". Nothing has been created yet.",
                                               "a.txt -> a-0.txt", "b.txt -> b-0.txt",
                                               "c.txt -> c-0.txt"}));
    EXPECT_EQ(folder_listing(target_.str()), "a-0.txt a0.txt b-0.txt c-0.txt");
}

TEST_F(preview_undo_test, undo_asks_then_removes_the_unchanged_copies_and_reports) {
    select_all();
    press_copy();
    ASSERT_EQ(folder_listing(target_.str()), "a0.txt a1.txt b0.txt");
    write_file(target_ / "b0.txt", "edited");

    std::string question = undo_answering("cmd_Undo_Cancel");
    EXPECT_NE(question.find("made 2 files in '" + target_.str() +
                            "'. Remove the 1 copy that is unchanged since it was made? 1 is "
                            "kept: changed since the copy."),
              std::string::npos)
        << question;
    EXPECT_EQ(folder_listing(target_.str()), "a0.txt a1.txt b0.txt");

    question = undo_answering("cmd_Undo_Confirm");
    EXPECT_EQ(folder_listing(target_.str()), "a0.txt b0.txt");
    EXPECT_EQ(listed_names(*form().file_To), "a0.txt b0.txt");
    EXPECT_EQ(form().lbl_Status->Text(), "Undo: 1 removed, 1 kept.");
    EXPECT_TRUE(form().txt_ViewError->Visible());
    EXPECT_EQ(form().txt_ViewError->Text(), "BrimTag undo: 1 removed, 1 kept\nkept '" +
                                                target_ / "b0.txt" + "': changed since the copy\n");

    answer_message_boxes_in_advance({message_button::ok});
    form().mnu_File_Undo->action()->trigger();
    const std::vector<shown_message_box> boxes = take_shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, nothing_to_undo_text);
}

// The error view is narrow: the undo's line under the text cursor is told whole on the
// status line, its reason at the end whatever the length of its path.
TEST_F(preview_undo_test, the_undo_line_under_the_cursor_is_told_whole_on_the_status_line) {
    select_all();
    press_copy();
    write_file(target_ / "b0.txt", "edited");
    undo_answering("cmd_Undo_Confirm");
    const std::string kept = "kept '" + target_ / "b0.txt" + "': changed since the copy";
    ASSERT_NE(form().txt_ViewError->Text().find(kept), std::string::npos);
    activate_window();
    focus(*form().txt_ViewError);
    QTest::keyClick(form().txt_ViewError->widget(), Qt::Key_Down);
    EXPECT_EQ(form().lbl_Status->Text(), kept);
    EXPECT_EQ(form().lbl_Status->widget()->toolTip().toStdString(), kept);
}

TEST_F(preview_undo_test, a_hostile_journal_is_refused_with_a_box_and_removes_nothing) {
    struct stat info {};
    ASSERT_EQ(::lstat((target_ / "a0.txt").c_str(), &info), 0);
    fs::create_directories(journal_folder_path());
    ::chmod(journal_folder_path().c_str(), 0700);
    const std::string journal = journal_folder_path() + "/run-000001.journal";
    write_file(journal, journal_header_line(target_.str() + "/x/..") +
                            journal_file_line({"a0.txt", identity_of(info)}));
    ::chmod(journal.c_str(), 0600);
    answer_message_boxes_in_advance({message_button::ok});
    form().mnu_File_Undo->action()->trigger();
    const std::vector<shown_message_box> boxes = take_shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, message_icon::warning);
    EXPECT_NE(boxes[0].text.find(journal + "' is refused"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(read_file(target_ / "a0.txt"), "taken");
}

TEST_F(preview_undo_test, a_run_whose_journal_cannot_be_written_says_so_in_the_error_view) {
    fs::create_directories(home_ / "elsewhere");
    fs::create_directories(fs::path(journal_folder_path()).parent_path());
    fs::create_directory_symlink(home_ / "elsewhere", journal_folder_path());
    select_all();
    press_copy();
    EXPECT_EQ(folder_listing(target_.str()), "a0.txt a1.txt b0.txt");
    EXPECT_EQ(form().txt_ViewError->Text(), "This run can't be undone: the journal folder '" +
                                                journal_folder_path() +
                                                "' is a symlink or no folder.\n");
}

// An undo that removed every copy says so on the status line; the error view is left as
// it was, empty here.
TEST_F(preview_undo_test, an_undo_that_removes_everything_is_told_on_the_status_line) {
    select_all();
    press_copy();
    ASSERT_EQ(folder_listing(target_.str()), "a0.txt a1.txt b0.txt");
    ASSERT_EQ(form().txt_ViewError->Text(), "");
    const std::string question = undo_answering("cmd_Undo_Confirm");
    EXPECT_NE(question.find(". Remove them?"), std::string::npos) << question;
    EXPECT_EQ(folder_listing(target_.str()), "a0.txt");
    EXPECT_EQ(listed_names(*form().file_To), "a0.txt");
    EXPECT_EQ(form().lbl_Status->Text(), "Undo done: 2 removed.");
    EXPECT_EQ(form().txt_ViewError->Text(), "");
    EXPECT_FALSE(form().txt_ViewError->Visible());
}

undo_candidate candidate_in(const std::string& folder, std::size_t removable, std::size_t changed,
                            std::size_t gone, std::size_t unanswered = 0) {
    undo_candidate candidate;
    candidate.state = undo_candidate::status::ready;
    candidate.journal.folders.push_back(journal_folder{folder, {}});
    candidate.removable = removable;
    candidate.changed = changed;
    candidate.gone = gone;
    candidate.unanswered = unanswered;
    return candidate;
}

TEST(undo_question_test, says_what_is_removed_and_what_becomes_of_the_others) {
    const struct {
        undo_candidate candidate;
        const char* expected;
    } cases[] = {
        {candidate_in("/o", 1, 0, 0), "The last copy made 1 file in '/o'. Remove it?"},
        {candidate_in("/o", 2, 0, 0), "The last copy made 2 files in '/o'. Remove them?"},
        {candidate_in("/o", 1, 1, 1),
         "The last copy made 3 files in '/o'. Remove the 1 copy that is unchanged since it was "
         "made? 1 is kept: changed since the copy. 1 is no longer there."},
        {candidate_in("/o", 3, 2, 0, 1),
         "The last copy made 6 files in '/o'. Remove the 3 copies that are unchanged since they "
         "were made? 2 are kept: changed since the copy. 1 could not be looked at and is kept."},
        {candidate_in("/o", 0, 0, 2),
         "The last copy made 2 files in '/o'. None of them is unchanged since it was made, so "
         "nothing would be removed; the copy would be taken off the undo list. 2 are no longer "
         "there."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(undo_question_text(c.candidate), c.expected);
    }
}

// A path far wider than the box is elided in the middle and never broken: laid out just
// wider than the path, the question puts it whole on a line of its own (a label breaks
// after every "/" and "-" otherwise). The box is wide enough to hold it so, and the whole
// question is in the label's tooltip.
TEST_F(preview_undo_test, the_question_keeps_a_long_path_on_one_line) {
    std::string folder = "/home/someone";
    for (int depth = 0; depth < 12; ++depth) {
        folder += "/folder-of-photographs-" + std::to_string(depth);
    }
    const undo_candidate candidate = candidate_in(folder, 1, 0, 1);
    const QString whole = QString::fromStdString(undo_question_text(candidate));
    QString tooltip;
    QString shown;
    int first_line = -1;
    int last_line = -2;
    on_next_dialog([&](QWidget& box) {
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        tooltip = label->toolTip();
        QTextDocument laid_out;
        laid_out.setDefaultFont(label->font());
        laid_out.setDocumentMargin(0);
        laid_out.setHtml(label->text());
        shown = laid_out.toPlainText();
        // The path is quoted: from its first quote to its last.
        const qsizetype start = shown.indexOf(QLatin1Char('\''));
        const qsizetype end = shown.lastIndexOf(QLatin1Char('\''));
        ASSERT_GT(end, start);
        const int path_width =
            label->fontMetrics().horizontalAdvance(shown.mid(start, end - start + 1));
        EXPECT_GE(label->contentsRect().width(), path_width);
        laid_out.setTextWidth(path_width + 4);
        const QTextBlock block = laid_out.findBlock(static_cast<int>(start));
        const QTextLayout& layout = *block.layout();
        first_line =
            layout.lineForTextPosition(static_cast<int>(start - block.position())).lineNumber();
        last_line =
            layout.lineForTextPosition(static_cast<int>(end - block.position())).lineNumber();
        EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
        press(box, "cmd_Undo_Cancel");
    });
    EXPECT_FALSE(confirm_undo(candidate, form().form().widget()));
    EXPECT_EQ(tooltip, whole);
    EXPECT_NE(shown.indexOf(QStringLiteral("…")), -1) << shown.toStdString();
    EXPECT_EQ(first_line, last_line) << shown.toStdString();
}

} // namespace
} // namespace brimtag::testing
