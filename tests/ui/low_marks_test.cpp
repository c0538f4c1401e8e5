// SPDX-License-Identifier: GPL-3.0-or-later
// Names read as they are: an underscore in a file list's row, in a box's text line and in
// a drop-down row is drawn whole, so "IMG_0001_AAA.jpg" never reads as "IMG 0001 AAA.jpg".
// Each row is rendered twice, once with underscores and once with blanks in their place;
// the name has no letter that reaches below the baseline, so there the two pictures
// differ only where underscores are drawn.

#include "tests/ui/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace brimtag::testing {
namespace {

constexpr const char* with_marks = "IMG_0001_AAA.TXT";
constexpr const char* with_blanks = "IMG 0001 AAA.TXT";

int darkness(QRgb pixel, QRgb background) {
    return std::max(0, qGray(background) - qGray(pixel));
}

// The darkest ink of the underscores: the pixels below the baseline that differ between
// the two pictures (same size), against the darkest ink of the letters above it. A mark
// half cut off by the row's edge, or drawn across two pixel rows at half strength, reads
// as a faint smudge: it has to be as dark as the letters' strokes, nearly.
// baseline: the pixel row the letters stand on, in the widget's own (unscaled) pixels.
void expect_marks_drawn(const QImage& marks, const QImage& blanks, int baseline) {
    ASSERT_EQ(marks.size(), blanks.size());
    const int first_row_below =
        static_cast<int>(std::lround((baseline + 1) * marks.devicePixelRatio()));
    const QRgb background = marks.pixel(marks.width() - 2, marks.height() / 2);
    int letters = 0;
    int underscores = 0;
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            const int ink = darkness(marks.pixel(x, y), background);
            if (y < first_row_below) {
                letters = std::max(letters, ink);
            } else if (marks.pixel(x, y) != blanks.pixel(x, y)) {
                underscores = std::max(underscores, ink);
            }
        }
    }
    EXPECT_GT(letters, 0) << "no letters drawn";
    EXPECT_GE(underscores * 4, letters * 3)
        << "underscores " << underscores << " against letters " << letters << " from row "
        << first_row_below << " of " << marks.height();
}

QImage grab_row(QAbstractItemView& view, int row) {
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    return view.viewport()->grab(rect).toImage();
}

int baseline_in(const QRect& area, const QFontMetrics& metrics) {
    return area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent() - 1;
}

class low_marks_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / with_marks, "a");
        write_file(source_ / with_blanks, "b");
        write_saved_folders("1");
        show_window();
    }
};

TEST_F(low_marks_test, a_file_list_row_shows_its_underscores) {
    auto* view = qobject_cast<QListView*>(form().file_From->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(form().file_From->ListCount(), 2);
    // Letter order puts the blank before the underscore.
    ASSERT_EQ(form().file_From->List(0), with_blanks);
    QRect rect = view->visualRect(view->model()->index(0, 0));
    rect.moveTop(0);
    expect_marks_drawn(grab_row(*view, 1), grab_row(*view, 0),
                       baseline_in(rect, QFontMetrics(view->font())));
}

TEST_F(low_marks_test, a_box_and_its_drop_down_rows_show_their_underscores) {
    for (combo_box* box :
         {form().cmb_DateFormat.get(), form().cmb_Front.get(), form().cmb_FilePattern_From.get()}) {
        SCOPED_TRACE(box->name());
        auto* combo = qobject_cast<QComboBox*>(box->widget());
        ASSERT_TRUE(box->set_Enabled(true));
        ASSERT_TRUE(box->Clear());
        ASSERT_TRUE(box->AddItem(with_blanks));
        ASSERT_TRUE(box->AddItem(with_marks));
        ASSERT_TRUE(box->set_Text(with_blanks));
        const QImage blanks = combo->grab().toImage();
        ASSERT_TRUE(box->set_Text(with_marks));
        const QImage marks = combo->grab().toImage();
        QLineEdit* line = combo->lineEdit();
        const QRect text_area = line->geometry();
        expect_marks_drawn(marks, blanks, baseline_in(text_area, QFontMetrics(line->font())));

        combo->showPopup();
        QAbstractItemView& list = *combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
        list.selectionModel()->clear();
        list.setCurrentIndex(QModelIndex());
        QRect row = list.visualRect(list.model()->index(0, 0));
        row.moveTop(0);
        const int first = list.model()->index(0, 0).data().toString() == with_blanks ? 0 : 1;
        expect_marks_drawn(grab_row(list, 1 - first), grab_row(list, first),
                           baseline_in(row, QFontMetrics(list.font())));
        combo->hidePopup();
    }
}

} // namespace
} // namespace brimtag::testing
