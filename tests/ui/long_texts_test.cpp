// SPDX-License-Identifier: GPL-3.0-or-later
// Long texts at the design size: what matters stays whole (the counts of a run, the start
// of each notice, the counter of the next name) while the middle of a path or a base name
// gives way; the tooltip and the accessible description hold the whole text.

#include "tests/ui/window_fixture.h"

#include "engine/copy_scope.h"
#include "ui/frm_main/copy_progress_line.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <functional>

namespace brimtag::testing {
namespace {

constexpr const char* long_base = "alpha_shot_of_the_northern_lights_over_the_harbour_at_midnight";

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class long_text_table;

struct long_text_case {
    const char* name;
    // Shows the window and brings a long text into one of its lines, which it returns.
    std::function<elided_label&(long_text_table&)> arrange;
    // What the line must show whole: its start and its end.
    std::string shown_start;
    std::string shown_end;
};

class long_text_table : public window_test, public ::testing::WithParamInterface<long_text_case> {
public:
    // A target folder whose path alone is wider than the status line.
    std::string long_folder() {
        const std::string folder = target_ /
                                   "holiday_photos_from_the_trip_to_the_north_coast_in_summer/"
                                   "raw_files_not_yet_sorted_nor_renamed_by_anyone";
        std::filesystem::create_directories(folder);
        return folder;
    }

    void show_with(const std::string& from, const std::string& to, const std::string& figure) {
        write_file(source_ / (std::string(long_base) + ".txt"), "a");
        write_settings("[BrimTag]\nAddText_Figure=" + figure + "\nPath_From=" + from +
                       "\nPath_To=" + to + "\n");
        // Without a frame the outer size is the client area: the design size whole.
        start_window();
        form().form().widget()->setWindowFlag(Qt::FramelessWindowHint);
        form().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form().form().widget()));
        ASSERT_EQ(form().form().widget()->width(), 800);
        ASSERT_EQ(form().form().widget()->height(), 600);
        QApplication::processEvents();
    }

    using window_test::form;
    using window_test::source_;
    using window_test::target_;
};

TEST_P(long_text_table, the_part_that_matters_stays_whole_and_the_whole_is_at_hand) {
    elided_label& line = GetParam().arrange(*this);
    if (HasFatalFailure()) {
        return;
    }
    const std::string whole = line.Text();
    const std::string shown = line.shown_text();
    EXPECT_NE(shown, whole) << "the text fits whole: the case shows nothing";
    EXPECT_TRUE(starts_with(shown, GetParam().shown_start)) << shown;
    EXPECT_TRUE(ends_with(shown, GetParam().shown_end)) << shown;
    auto* view = qobject_cast<QLabel*>(line.widget());
    ASSERT_NE(view, nullptr);
    EXPECT_LE(view->fontMetrics().horizontalAdvance(view->text()), view->contentsRect().width());
    EXPECT_EQ(view->toolTip().toStdString(), whole);
    EXPECT_EQ(view->accessibleDescription().toStdString(), whole);
    // The two texts of the status line share it without overlapping.
    const QRect status = form().lbl_Status->widget()->geometry();
    const QRect target = form().lbl_Target->widget()->geometry();
    EXPECT_LE(status.right(), target.left() - 1);
    EXPECT_LE(target.right(), form().lbl_Target->widget()->parentWidget()->width() - 1);
    // However long the notice, where copies go stays in view.
    EXPECT_EQ(form().lbl_Target->shown_text().rfind("Copies go to /", 0), 0u)
        << form().lbl_Target->shown_text();
}

elided_label& run_into_a_folder_of_the_weakest_way(long_text_table& t) {
    const std::string folder = t.long_folder();
    t.show_with(t.source_.str(), folder, "4");
    frm_Main& w = t.form();
    EXPECT_TRUE(w.file_From->set_Selected(0, true));
    {
        const copy_scope weakest(nullptr, nullptr, copy_way::in_place);
        QTest::mouseClick(w.cmd_Copy->widget(), Qt::LeftButton);
    }
    EXPECT_EQ(w.lbl_Status->Text(), "Copied 1 of 1 file. " + weakest_way_text(folder));
    return *w.lbl_Status;
}

elided_label& start_with_both_folders_gone(long_text_table& t) {
    const std::string folder = t.long_folder();
    t.show_with(folder + "/source_gone_since", folder + "/target_gone_since", "1");
    const std::string whole = t.form().lbl_Status->Text();
    EXPECT_NE(whole.find("Could not open the target folder"), std::string::npos) << whole;
    // Both notices are shown, each path in its middle shortened.
    const std::string shown = t.form().lbl_Status->shown_text();
    EXPECT_NE(shown.find("; it shows "), shown.rfind("; it shows ")) << shown;
    EXPECT_NE(shown.find(".  Could not open the target folder /"), std::string::npos) << shown;
    return *t.form().lbl_Status;
}

elided_label& copy_into_a_long_folder(long_text_table& t) {
    t.show_with(t.source_.str(), t.long_folder(), "1");
    return *t.form().lbl_Target;
}

elided_label& preview_a_long_base_name(long_text_table& t) {
    t.show_with(t.source_.str(), t.target_.str(), "4");
    EXPECT_TRUE(t.form().file_From->set_Selected(0, true));
    QApplication::processEvents();
    EXPECT_EQ(t.form().txt_NamePreview->Text(), std::string(long_base) + "[0000].txt");
    return *t.form().txt_NamePreview;
}

INSTANTIATE_TEST_SUITE_P(
    lines, long_text_table,
    ::testing::Values(
        long_text_case{"run_summary_with_a_remark", run_into_a_folder_of_the_weakest_way,
                       "Copied 1 of 1 file. The file system of /", "…"},
        long_text_case{"two_start_notices", start_with_both_folders_gone,
                       "Could not open the source folder /", "."},
        long_text_case{"target_line", copy_into_a_long_folder, "Copies go to /", "by_anyone"},
        long_text_case{"next_name", preview_a_long_base_name, "al", "[0000].txt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimtag::testing
