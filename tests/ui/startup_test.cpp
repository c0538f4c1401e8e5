// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows and the program state holds once Form_Load has run.

#include "tests/ui/window_fixture.h"

#include "engine/copy_engine.h"
#include "state/mod_brimtag.h"
#include "ui/help_file.h"

#include <QApplication>
#include <QTest>
#include <vector>

namespace brimtag::testing {
namespace {

std::vector<std::string> items_of(const combo_box& box) {
    std::vector<std::string> items;
    for (int index = 0; index < box.ListCount(); ++index) {
        items.push_back(box.List(index));
    }
    return items;
}

class startup_test : public window_test {};

TEST_F(startup_test, saved_settings_and_captions_come_back_with_the_start_values) {
    write_settings("[BrimTag]\nAddText_Figure=12\nPath_From=" + source_.str() +
                   "\nPath_To=" + target_.str() +
                   "/\n"
                   "[DateTimeFormat]\n0=yyyy\n[AddText_Front]\n0=(\n1=<<\n[AddText_Rear]\n0=)\n"
                   "[FilePattern_From]\n0=*.txt\n[FilePattern_To]\n0=*.jpg\n");
    write_captions("[brimtag]\nFigure=Digits\nFigure=Width\nNumber==\nCopy=\nHidden=Concealed\n"
                   "copy=ignored\nDateTime=Stamp=x\n[other]\nA=Capitals\n");
    start_window();
    frm_Main& w = form();

    EXPECT_EQ(w.form().Caption(), "BrimTag");
    EXPECT_EQ(HelpFile, program_ / "brimtag.hlp");
    EXPECT_EQ(w.form().Width(), 12000);
    EXPECT_EQ(w.form().Height(), 9000);

    // Captions: the last line of a key wins, "Key=" keeps the key, "Key==" empties it.
    EXPECT_EQ(w.Label1(0).Caption(), "Width");
    EXPECT_EQ(w.opt_AddStrings(0).Caption(), "");
    EXPECT_EQ(w.opt_CopyMove(0).Caption(), "Copy");
    EXPECT_EQ(w.chk_From_Hidden->Caption(), "Concealed");
    EXPECT_EQ(w.opt_AddStrings(3).Caption(), "Stamp");
    EXPECT_EQ(w.opt_AddStrings(1).Caption(), "A");
    EXPECT_EQ(w.Label1(1).Caption(), "Front Text :");

    // The saved figure shows although the list holds only 1 to 10.
    EXPECT_EQ(w.cmb_Figure->Text(), "12");
    EXPECT_EQ(va_num_AddText_Figure, 12);
    ASSERT_EQ(w.cmb_Figure->ListCount(), 10);
    EXPECT_EQ(w.cmb_Figure->List(0), "1");
    EXPECT_EQ(w.cmb_Figure->List(9), "10");
    EXPECT_EQ(w.cmb_Figure->ItemData(9), 10);

    // The five boxes show their defaults, the histories are in their lists.
    EXPECT_EQ(w.cmb_Front->Text(), "[");
    EXPECT_EQ(items_of(*w.cmb_Front), (std::vector<std::string>{"(", "<<"}));
    EXPECT_EQ(w.cmb_Rear->Text(), "]");
    EXPECT_EQ(items_of(*w.cmb_Rear), std::vector<std::string>{")"});
    EXPECT_EQ(w.cmb_FilePattern_From->Text(), "*.*");
    EXPECT_EQ(items_of(*w.cmb_FilePattern_From), std::vector<std::string>{"*.txt"});
    EXPECT_EQ(w.cmb_FilePattern_To->Text(), "*.*");
    EXPECT_EQ(items_of(*w.cmb_FilePattern_To), std::vector<std::string>{"*.jpg"});
    EXPECT_EQ(w.cmb_DateFormat->Text(), "_yymmdd_hhnnss_");
    EXPECT_EQ(items_of(*w.cmb_DateFormat), std::vector<std::string>{"yyyy"});
    EXPECT_EQ(w.file_From->Pattern(), "*.*");
    EXPECT_EQ(w.file_To->Pattern(), "*.*");

    // Copy and Number chosen, Move hidden; the date-time controls and the timer off, with
    // the first preview computed.
    EXPECT_TRUE(w.opt_CopyMove(0).Value());
    EXPECT_FALSE(w.opt_CopyMove(1).Visible());
    EXPECT_TRUE(w.opt_AddStrings(0).Value());
    EXPECT_EQ(va_num_CommandType, 0);
    EXPECT_EQ(va_num_AddText_Type, add_text_type::digits);
    EXPECT_FALSE(w.cmb_DateFormat->Enabled());
    EXPECT_FALSE(w.txt_DateTimeStrings->Enabled());
    EXPECT_TRUE(w.txt_DateTimeStrings->Locked());
    EXPECT_EQ(w.timer_DateTime_String->Interval(), 500);
    EXPECT_FALSE(w.timer_DateTime_String->Enabled());
    EXPECT_FALSE(w.timer_DateTime_String->running());
    const std::string stamp = Format_DateTime(pinned_time, "_yymmdd_hhnnss_");
    EXPECT_EQ(stamp, "_030115_090507_");
    EXPECT_EQ(w.txt_DateTimeStrings->Text(), stamp);
    EXPECT_EQ(va_str_DateTimeFormat, "_yymmdd_hhnnss_");
    EXPECT_EQ(va_str_DateTimeStrings, stamp);

    // Both texts in use; Normal, ReadOnly and Archive on the source side; the target list
    // shows everything; the error view hidden.
    EXPECT_EQ(w.chk_Use_Front->Value(), 1);
    EXPECT_EQ(w.chk_Use_Rear->Value(), 1);
    EXPECT_TRUE(va_bln_Use_Front);
    EXPECT_TRUE(va_bln_Use_Rear);
    EXPECT_TRUE(w.cmb_Front->Enabled());
    EXPECT_TRUE(w.cmb_Rear->Enabled());
    EXPECT_EQ(w.chk_From_Normal->Value(), 1);
    EXPECT_EQ(w.chk_From_ReadOnly->Value(), 1);
    EXPECT_EQ(w.chk_From_Archive->Value(), 1);
    EXPECT_EQ(w.chk_From_System->Value(), 0);
    EXPECT_EQ(w.chk_From_Hidden->Value(), 0);
    EXPECT_TRUE(w.file_From->Normal() && w.file_From->ReadOnly() && w.file_From->Archive());
    EXPECT_FALSE(w.file_From->System() || w.file_From->Hidden());
    EXPECT_TRUE(w.file_To->Normal() && w.file_To->ReadOnly() && w.file_To->Archive() &&
                w.file_To->System() && w.file_To->Hidden());
    EXPECT_FALSE(w.txt_ViewError->Visible());
    EXPECT_EQ(w.txt_ViewError->BackColor(), system_colour::info_background);
    EXPECT_EQ(w.txt_ViewError->ForeColor(), system_colour::info_text);

    // Each side opened its saved folder, with or without a final separator; the path
    // variables are the folder lists' paths.
    for (const auto& [drive, folder, files, path, saved] :
         {std::tuple{w.drv_From.get(), w.dir_From.get(), w.file_From.get(), &va_str_Path_From,
                     source_.str()},
          std::tuple{w.drv_To.get(), w.dir_To.get(), w.file_To.get(), &va_str_Path_To,
                     target_.str()}}) {
        EXPECT_EQ(drive->Drive(), "/");
        EXPECT_EQ(folder->Path(), saved);
        EXPECT_EQ(files->Path(), saved);
        EXPECT_EQ(*path, saved);
    }
    EXPECT_FALSE(w.vp_bln_Separater_Drag);
    EXPECT_EQ(w.vp_str_obj_Ole_From, "");
}

TEST_F(startup_test, a_first_start_opens_the_home_folder_on_both_sides) {
    start_window();
    EXPECT_EQ(form().dir_From->Path(), home_.str());
    EXPECT_EQ(form().file_From->Path(), home_.str());
    EXPECT_EQ(form().dir_To->Path(), home_.str());
    EXPECT_EQ(va_str_Path_From, home_.str());
    EXPECT_EQ(va_str_Path_To, home_.str());
    // Start-up ran to its end.
    EXPECT_EQ(form().timer_DateTime_String->Interval(), 500);
}

TEST_F(startup_test, a_saved_folder_that_is_gone_ends_the_start_up_with_a_notice) {
    const std::string gone = source_ / "gone";
    write_file(target_ / "kept.txt", "x");
    write_settings("[BrimTag]\nPath_From=" + gone + "\nPath_To=" + target_.str() + "\n");
    start_window();
    frm_Main& w = form();
    // The source side still shows where its lists started, and its path variable is that
    // folder; the target side opened its own saved folder; the timer step did not run.
    EXPECT_EQ(w.dir_From->Path(), home_.str());
    EXPECT_EQ(w.file_From->Path(), home_.str());
    EXPECT_EQ(va_str_Path_From, home_.str());
    EXPECT_EQ(w.dir_To->Path(), target_.str());
    EXPECT_EQ(va_str_Path_To, target_.str());
    EXPECT_EQ(w.lbl_Status->Text(),
              "Could not open the source folder " + gone + "/; it shows " + home_.str() + ".");
    EXPECT_EQ(w.lbl_Target->Text(), "Copies go to " + target_.str());
    EXPECT_EQ(w.timer_DateTime_String->Interval(), 0);
    // The steps before it stayed done.
    EXPECT_EQ(w.cmb_DateFormat->Text(), "_yymmdd_hhnnss_");
    EXPECT_EQ(w.chk_Use_Front->Value(), 1);
}

TEST_F(startup_test, a_label_file_without_this_programs_section_changes_no_caption) {
    write_captions("[brimtag-copy]\nFigure=Width\n");
    start_window();
    EXPECT_EQ(form().Label1(0).Caption(), "Figure :");
}

TEST_F(startup_test, every_control_of_the_tree_is_found_by_its_name_in_its_container) {
    start_window();
    QWidget* frame = form().form().widget();
    const std::vector<std::pair<std::string, std::string>> nesting = {
        {"pic_fra_Sub(0)", "pic_fra_Main"},
        {"pic_fra_Select(1)", "pic_fra_Sub(0)"},
        {"opt_CopyMove(1)", "pic_fra_Select(0)"},
        {"cmb_Figure", "pic_fra_Select(1)"},
        {"txt_DateTimeStrings", "pic_fra_Select(1)"},
        {"cmb_Rear", "pic_fra_Select(2)"},
        {"txt_ViewError", "pic_fra_Select(3)"},
        {"drv_From", "pic_fra_Sub(11)"},
        {"dir_From", "pic_fra_Sub(12)"},
        {"chk_From_Hidden", "pic_fra_Sub(13)"},
        {"file_From", "pic_fra_Sub(14)"},
        {"cmd_Copy", "pic_Separater(1)"},
        {"pic_Separater(0)", "pic_fra_Main"},
        {"drv_To", "pic_fra_Sub(21)"},
        {"dir_To", "pic_fra_Sub(22)"},
        {"cmb_FilePattern_To", "pic_fra_Sub(23)"},
        {"file_To", "pic_fra_Sub(24)"},
    };
    for (const auto& [name, parent] : nesting) {
        auto* child = frame->findChild<QWidget*>(QString::fromStdString(name));
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->parentWidget()->objectName().toStdString(), parent) << name;
    }
    // The vertical bar lies above the horizontal one where they cross.
    const QObjectList& bars = form().pic_fra_Main->widget()->children();
    EXPECT_GT(bars.indexOf(form().pic_Separater(1).widget()),
              bars.indexOf(form().pic_Separater(0).widget()));
    EXPECT_TRUE(form().cmd_Copy->has_Picture());
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_EQ(form().mnu_File_Exit->Caption(), "E&xit");
    EXPECT_TRUE(form().mnu_Space_00->is_separator());
}

// The top panel and its four frames are drawn in the colour behind text (white by default),
// the panes in the button face; an option button fills its background as its frame does.
TEST_F(startup_test, the_top_panel_is_in_the_colour_behind_text_and_the_panes_in_the_button_face) {
    start_window();
    frm_Main& w = form();
    const auto fill_of = [](control& c) {
        QWidget* widget = c.widget();
        return widget->palette().color(widget->backgroundRole());
    };
    const QColor behind_text = QApplication::palette().color(QPalette::Base);
    const QColor button_face = QApplication::palette().color(QPalette::Button);
    ASSERT_NE(behind_text, button_face);
    EXPECT_EQ(fill_of(w.pic_fra_Sub(0)), behind_text);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(fill_of(w.pic_fra_Select(index)), behind_text) << index;
    }
    EXPECT_EQ(fill_of(w.opt_AddStrings(2)), behind_text);
    EXPECT_EQ(fill_of(*w.chk_Use_Front), behind_text);
    for (const int index : {11, 12, 13, 14, 21, 22, 23, 24}) {
        EXPECT_EQ(fill_of(w.pic_fra_Sub(index)), button_face) << index;
    }
    EXPECT_EQ(fill_of(*w.pic_fra_Main), button_face);
}

// A saved folder of many files: start-up sets every value with its events as ever but
// reads no file; the lists fill from the event loop once the window shows, in batches.
TEST_F(startup_test, the_file_lists_fill_after_the_window_shows) {
    constexpr int files = 3 * file_list::batch_size + 7;
    for (int i = 0; i < files; ++i) {
        write_file(source_ / ("f" + std::to_string(i) + ".txt"), "");
    }
    write_saved_folders();
    start_window();
    frm_Main& w = form();
    EXPECT_EQ(va_str_Path_From, source_.str());
    EXPECT_EQ(w.file_From->Path(), source_.str());
    EXPECT_TRUE(w.file_From->listing_pending());
    w.Show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.file_From->listing_pending(); }, 10000));
    EXPECT_EQ(w.file_From->ListCount(), files);
    EXPECT_EQ(w.file_From->List(0), "f0.txt");
}

TEST_F(startup_test, a_list_asked_for_its_entries_before_the_window_shows_reads_them_then) {
    write_file(source_ / "a.txt", "a");
    write_saved_folders();
    start_window();
    ASSERT_TRUE(form().file_From->listing_pending());
    EXPECT_EQ(form().file_From->ListCount(), 1);
    EXPECT_FALSE(form().file_From->listing_pending());
}

} // namespace
} // namespace brimtag::testing
