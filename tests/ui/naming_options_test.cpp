// SPDX-License-Identifier: GPL-3.0-or-later
// The naming options panel: the key filters, the figure, the kinds of inserted text, the
// date-time preview and its timer, the front and rear texts.

#include "tests/ui/window_fixture.h"

#include "engine/copy_engine.h"
#include "state/mod_brimtag.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace brimtag::testing {
namespace {

class naming_options_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        show_window();
    }

    // Empties the box through the keyboard and types the text, one key at a time.
    static void retype(combo_box& box, const std::string& text) {
        box.widget()->setFocus();
        static_cast<QComboBox*>(box.widget())->lineEdit()->selectAll();
        QTest::keyClick(box.widget(), Qt::Key_Backspace);
        for (const char c : text) {
            QTest::keyClick(box.widget(), c);
        }
    }

    static void click(control& c) {
        QTest::mouseClick(c.widget(), Qt::LeftButton, {}, QPoint(5, 5));
    }
};

TEST_F(naming_options_test, typing_the_figure_updates_it_at_each_keystroke) {
    combo_box& box = *form().cmb_Figure;
    retype(box, "1");
    EXPECT_EQ(va_num_AddText_Figure, 1);
    QTest::keyClick(box.widget(), '2');
    EXPECT_EQ(va_num_AddText_Figure, 12);
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    EXPECT_EQ(va_num_AddText_Figure, 1);
    // An empty text keeps the figure.
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(va_num_AddText_Figure, 1);
    // "3." reads as 3; a lone full stop keeps the figure.
    retype(box, "3.");
    EXPECT_EQ(va_num_AddText_Figure, 3);
    retype(box, ".");
    EXPECT_EQ(va_num_AddText_Figure, 3);
    retype(box, "0");
    EXPECT_EQ(va_num_AddText_Figure, 0);
}

TEST_F(naming_options_test, picking_a_figure_from_the_list_sets_it) {
    combo_box& box = *form().cmb_Figure;
    box.widget()->setFocus();
    auto* combo = static_cast<QComboBox*>(box.widget());
    combo->setCurrentIndex(6);
    EXPECT_EQ(box.Text(), "7");
    EXPECT_EQ(va_num_AddText_Figure, 7);
}

struct key_case {
    const char* box;
    const char* typed;
    const char* kept; // what the box holds after typing into an empty box
};

void PrintTo(const key_case& c, std::ostream* out) {
    *out << c.box;
}

std::string key_case_name(const ::testing::TestParamInfo<key_case>& info) {
    return std::string(info.param.box) + "_" + std::to_string(info.index);
}

class key_filter_test : public naming_options_test,
                        public ::testing::WithParamInterface<key_case> {};

TEST_P(key_filter_test, only_the_allowed_characters_reach_the_box) {
    const key_case& c = GetParam();
    auto* widget = form().form().widget()->findChild<QWidget*>(c.box);
    ASSERT_NE(widget, nullptr);
    // The date-format box takes keys only while DateTime is chosen.
    click(form().opt_AddStrings(3));
    combo_box* box = nullptr;
    for (combo_box* candidate : {form().cmb_Figure.get(), form().cmb_Front.get(),
                                 form().cmb_Rear.get(), form().cmb_DateFormat.get()}) {
        if (candidate->widget() == widget) {
            box = candidate;
        }
    }
    ASSERT_NE(box, nullptr);
    retype(*box, c.typed);
    EXPECT_EQ(box->Text(), c.kept) << c.box << " typed " << c.typed;
}

INSTANTIATE_TEST_SUITE_P(figure, key_filter_test,
                         ::testing::Values(key_case{"cmb_Figure", "0123456789", "0123456789"},
                                           key_case{"cmb_Figure", "1.5", "1.5"},
                                           key_case{"cmb_Figure", "a-b 1", "1"},
                                           key_case{"cmb_Figure", "+e,/", ""},
                                           key_case{"cmb_Figure", "\t\x1b", ""}));

// The nine characters no file name may hold, and some that pass.
INSTANTIATE_TEST_SUITE_P(names, key_filter_test,
                         ::testing::Values(key_case{"cmb_Front", "\\/:*?\"<>|", ""},
                                           key_case{"cmb_Front", "._[a", "._[a"},
                                           key_case{"cmb_Rear", "\\/:*?\"<>|", ""},
                                           key_case{"cmb_Rear", "a.b_c]", "a.b_c]"},
                                           key_case{"cmb_DateFormat", "yy/mm:dd", "yymmdd"},
                                           key_case{"cmb_DateFormat", "\\*?\"<>|", ""},
                                           key_case{"cmb_DateFormat", "_hh.nn", "_hh.nn"}),
                         key_case_name);

TEST_F(naming_options_test, choosing_date_time_starts_the_refresh_and_another_kind_stops_it) {
    frm_Main& w = form();
    click(w.opt_AddStrings(3));
    EXPECT_EQ(va_num_AddText_Type, add_text_type::date_time);
    EXPECT_TRUE(w.cmb_DateFormat->Enabled());
    EXPECT_TRUE(w.txt_DateTimeStrings->Enabled());
    EXPECT_TRUE(w.timer_DateTime_String->running());
    EXPECT_EQ(w.timer_DateTime_String->Interval(), 500);
    EXPECT_EQ(va_str_DateTimeFormat, "_yymmdd_hhnnss_");
    EXPECT_EQ(va_str_DateTimeStrings, "_030115_090507_");

    // The timer recomputes the preview from the clock and copies both texts.
    pinned_time = {2004, 2, 29, 23, 59, 58};
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.txt_DateTimeStrings->Text() == "_040229_235958_"; }, 5000));
    EXPECT_EQ(va_str_DateTimeStrings, "_040229_235958_");

    for (int kind : {0, 1, 2}) {
        click(w.opt_AddStrings(3));
        click(w.opt_AddStrings(kind));
        EXPECT_EQ(va_num_AddText_Type, static_cast<add_text_type>(kind));
        EXPECT_FALSE(w.cmb_DateFormat->Enabled());
        EXPECT_FALSE(w.txt_DateTimeStrings->Enabled());
        EXPECT_FALSE(w.timer_DateTime_String->running());
    }
    // The preview keeps its last text while the clock goes on.
    pinned_time = {2005, 3, 1, 0, 0, 0};
    QTest::qWait(700);
    EXPECT_EQ(w.txt_DateTimeStrings->Text(), "_040229_235958_");
    EXPECT_EQ(va_str_DateTimeStrings, "_040229_235958_");
}

TEST_F(naming_options_test, editing_the_date_format_refreshes_the_preview_at_once) {
    frm_Main& w = form();
    click(w.opt_AddStrings(3));
    retype(*w.cmb_DateFormat, "yyyy");
    EXPECT_EQ(w.txt_DateTimeStrings->Text(), "2003");
    EXPECT_EQ(va_str_DateTimeFormat, "yyyy");
    EXPECT_EQ(va_str_DateTimeStrings, "2003");

    // Emptied, the format leaves the preview as it was; the state follows the boxes.
    retype(*w.cmb_DateFormat, "");
    EXPECT_EQ(w.txt_DateTimeStrings->Text(), "2003");
    EXPECT_EQ(va_str_DateTimeFormat, "");
    EXPECT_EQ(va_str_DateTimeStrings, "2003");

    // Leaving the empty box puts the default back and recomputes the preview.
    activate_window();
    focus(*w.cmb_DateFormat);
    focus(*w.cmb_Front);
    EXPECT_EQ(w.cmb_DateFormat->Text(), "_yymmdd_hhnnss_");
    EXPECT_EQ(w.txt_DateTimeStrings->Text(), "_030115_090507_");
    EXPECT_EQ(va_str_DateTimeFormat, "_yymmdd_hhnnss_");
    EXPECT_EQ(va_var_DateTimeFormat[0], "");
}

TEST_F(naming_options_test, the_front_and_rear_boxes_follow_their_check_boxes) {
    frm_Main& w = form();
    for (auto [check, box, flag] :
         {std::tuple{w.chk_Use_Front.get(), w.cmb_Front.get(), &va_bln_Use_Front},
          std::tuple{w.chk_Use_Rear.get(), w.cmb_Rear.get(), &va_bln_Use_Rear}}) {
        click(*check);
        EXPECT_EQ(check->Value(), 0);
        EXPECT_FALSE(*flag);
        EXPECT_FALSE(box->Enabled());
        click(*check);
        EXPECT_TRUE(*flag);
        EXPECT_TRUE(box->Enabled());
    }
}

TEST_F(naming_options_test, leaving_a_text_box_records_its_text_in_its_history) {
    frm_Main& w = form();
    activate_window();
    focus(*w.cmb_Front);
    retype(*w.cmb_Front, "(");
    focus(*w.cmb_Rear);
    EXPECT_EQ(va_var_AddText_Front[0], "(");
    retype(*w.cmb_Rear, "");
    focus(*w.cmb_Figure);
    EXPECT_EQ(w.cmb_Rear->Text(), "]");
    EXPECT_EQ(va_var_AddText_Rear[0], "");
    EXPECT_EQ(w.cmb_Front->ListCount(), 1);
    // The texts reach the state only when a copy starts.
    EXPECT_EQ(va_str_AddText_Front, "");
}

TEST_F(naming_options_test, leaving_the_figure_box_reads_its_text) {
    frm_Main& w = form();
    activate_window();
    focus(*w.cmb_Figure);
    w.cmb_Figure->set_Text("4");
    va_num_AddText_Figure = 9;
    focus(*w.cmb_Front);
    EXPECT_EQ(va_num_AddText_Figure, 4);
}

} // namespace
} // namespace brimtag::testing
