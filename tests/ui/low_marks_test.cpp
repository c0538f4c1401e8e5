// SPDX-License-Identifier: GPL-3.0-or-later
// Names read as they are: an underscore in a file list's row, in a box's text line and in
// a drop-down row is drawn whole, so "IMG_0001_AAA.jpg" never reads as "IMG 0001 AAA.jpg".
// Each row is rendered twice, once with underscores and once with blanks in their place;
// the name has no letter that reaches below the baseline, so there the two pictures
// differ only where underscores are drawn.

#include "tests/ui/window_fixture.h"

#include "ui/kit/whole_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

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

// Rows selected or not: the same view drawn twice, once with a row that holds underscores
// and once with blanks in their place. Where the pictures differ the underscores are drawn;
// each of those pixels has to lie inside the row (a highlight band that ends above the
// underscore draws it light on the light base; a row below that paints its own background
// covers it), and at least one of them as dark against the row as the letters are.

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// row: the row's rectangle in the pictures' own (unscaled) pixels.
void expect_marks_inside_row(const QImage& marks, const QImage& blanks, const QRect& row) {
    ASSERT_EQ(marks.size(), blanks.size());
    const qreal ratio = marks.devicePixelRatio();
    const QRect in_pixels(QPoint(static_cast<int>(std::lround(row.left() * ratio)),
                                 static_cast<int>(std::lround(row.top() * ratio))),
                          QSize(static_cast<int>(std::lround(row.width() * ratio)),
                                static_cast<int>(std::lround(row.height() * ratio))));
    const QRgb band = blanks.pixel(in_pixels.right() - 2, in_pixels.center().y());
    int letters = 0;
    int underscores = 0;
    int outside = 0;
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            const bool inside = in_pixels.contains(x, y);
            if (marks.pixel(x, y) != blanks.pixel(x, y)) {
                if (inside) {
                    underscores = std::max(underscores, distance(marks.pixel(x, y), band));
                } else {
                    ++outside;
                }
            } else if (inside) {
                letters = std::max(letters, distance(marks.pixel(x, y), band));
            }
        }
    }
    EXPECT_GT(letters, 0) << "no letters drawn";
    EXPECT_EQ(outside, 0) << "underscore pixels outside the row";
    EXPECT_GE(underscores * 4, letters * 3)
        << "underscores " << underscores << " against letters " << letters << " in a row of "
        << in_pixels.height() << " pixels";
}

enum class row_state { plain, selected, next_selected };

const char* state_name(row_state state) {
    return state == row_state::plain      ? "not selected"
           : state == row_state::selected ? "selected"
                                          : "the row below selected";
}

void select_as(QAbstractItemView& view, int row, row_state state) {
    view.selectionModel()->clear();
    view.setCurrentIndex(QModelIndex());
    if (state != row_state::plain) {
        const QModelIndex index =
            view.model()->index(state == row_state::selected ? row : row + 1, 0);
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    QApplication::processEvents(); // a list lays its rows out in batches
    view.viewport()->repaint();
}

TEST_F(low_marks_test, a_file_list_row_shows_its_underscores_selected_or_not) {
    write_file(source_ / "alpha_shot.txt", "a");
    write_file(source_ / "beta.txt", "b");
    ::unlink((source_ / with_marks).c_str());
    ::unlink((source_ / with_blanks).c_str());
    file_list& list = *form().file_From;
    ASSERT_TRUE(list.Refresh());
    auto* view = qobject_cast<QListView*>(list.widget());
    for (const row_state state :
         {row_state::plain, row_state::selected, row_state::next_selected}) {
        SCOPED_TRACE(state_name(state));
        ASSERT_EQ(list.List(0), "alpha_shot.txt");
        select_as(*view, 0, state);
        const QImage marks = view->viewport()->grab().toImage();
        ::rename((source_ / "alpha_shot.txt").c_str(), (source_ / "alpha shot.txt").c_str());
        ASSERT_TRUE(list.Refresh());
        ASSERT_EQ(list.List(0), "alpha shot.txt");
        select_as(*view, 0, state);
        const QImage blanks = view->viewport()->grab().toImage();
        ::rename((source_ / "alpha shot.txt").c_str(), (source_ / "alpha_shot.txt").c_str());
        ASSERT_TRUE(list.Refresh());
        expect_marks_inside_row(marks, blanks, view->visualRect(view->model()->index(0, 0)));
    }
}

// The folder list's selected row is the open folder.
TEST_F(low_marks_test, a_folder_list_row_shows_its_underscores_selected_or_not) {
    const std::string marks_folder = source_ / "alpha_shot";
    const std::string blanks_folder = source_ / "alpha shot";
    std::filesystem::create_directories(marks_folder);
    std::filesystem::create_directories(blanks_folder);
    folder_list& list = *form().dir_From;
    auto* view = qobject_cast<QAbstractItemView*>(list.widget());
    ASSERT_NE(view, nullptr);
    const auto grab_at = [&](const std::string& folder) {
        EXPECT_TRUE(list.set_Path(folder));
        view->viewport()->repaint();
        return view->viewport()->grab().toImage();
    };
    const QImage marks = grab_at(marks_folder);
    const QImage blanks = grab_at(blanks_folder);
    const QModelIndex open = view->currentIndex();
    ASSERT_TRUE(open.isValid());
    expect_marks_inside_row(marks, blanks, view->visualRect(open));
}

TEST_F(low_marks_test, a_drop_down_row_shows_its_underscores_selected_or_not) {
    for (combo_box* box :
         {form().cmb_Front.get(), form().cmb_DateFormat.get(), form().cmb_FilePattern_From.get()}) {
        SCOPED_TRACE(box->name());
        auto* combo = qobject_cast<QComboBox*>(box->widget());
        ASSERT_TRUE(box->set_Enabled(true));
        for (const row_state state :
             {row_state::plain, row_state::selected, row_state::next_selected}) {
            SCOPED_TRACE(state_name(state));
            QImage pictures[2];
            for (const int variant : {0, 1}) {
                ASSERT_TRUE(box->Clear());
                ASSERT_TRUE(box->AddItem(variant == 0 ? "_v2_" : " v2 "));
                ASSERT_TRUE(box->AddItem("x"));
                combo->showPopup();
                QAbstractItemView& list = *combo->view();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
                select_as(list, 0, state);
                pictures[variant] = list.viewport()->grab().toImage();
                combo->hidePopup();
            }
            QAbstractItemView& list = *combo->view();
            expect_marks_inside_row(pictures[0], pictures[1],
                                    list.visualRect(list.model()->index(0, 0)));
        }
    }
}

std::vector<std::string>& qt_warnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

// In a proportional face an underscore and a blank differ in width; the rows hold the
// underscore all the same, found by comparing drawings of the same size (Qt warns of each
// pixel read outside a picture).
TEST(whole_rows_test, a_list_in_a_proportional_face_shows_its_underscores_selected) {
    qt_warnings().clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                qt_warnings().push_back(text.toStdString());
            }
        });
    QStringListModel names({"alpha_shot.txt", "beta.txt"});
    QListView view;
    view.setModel(&names);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    view.setFont(font);
    keep_rows_whole(view);
    view.resize(240, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QImage pictures[2];
    for (const int variant : {0, 1}) {
        names.setData(names.index(0), variant == 0 ? "alpha_shot.txt" : "alpha shot.txt");
        select_as(view, 0, row_state::selected);
        pictures[variant] = view.viewport()->grab().toImage();
    }
    qInstallMessageHandler(before);
    expect_marks_inside_row(pictures[0], pictures[1], view.visualRect(names.index(0)));
    EXPECT_EQ(std::count_if(qt_warnings().begin(), qt_warnings().end(),
                            [](const std::string& text) {
                                return text.find("QImage::pixel") != std::string::npos;
                            }),
              0);
}

} // namespace
} // namespace brimtag::testing
