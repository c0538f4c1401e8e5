// SPDX-License-Identifier: GPL-3.0-or-later
// A small screen loses rows, never controls: at 640 x 400 and 853 x 480 (a 1280 x 800 and
// a 1706 x 960 screen at 200 %) and at the design size, every control is inside the window,
// whole, inside every pane that holds it, and clear of every other control, and each list
// shows at least two rows. The design size keeps its arrangement, and the folder panes get
// their own height back when the window grows again.

#include "tests/ui/window_fixture.h"

#include "ui/kit/twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace brimtag::testing {
namespace {

class small_screen_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            write_file(source_ / name, name);
            write_file(target_ / name, name);
        }
        write_saved_folders("1");
        show_window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form().form().widget()));
        QApplication::processEvents();
    }

    // The outer size, frame included, as a screen of that size gives it.
    void resize_outer(int width, int height) {
        QWidget* frame = form().form().widget();
        const QSize decoration = frame->frameGeometry().size() - frame->size();
        frame->resize(QSize(width, height) - decoration);
        QApplication::processEvents();
        ASSERT_EQ(frame->frameGeometry().size(), QSize(width, height));
    }

    // The controls a user works with, and the captions beside them.
    std::vector<control*> shown_controls() {
        frm_Main& w = form();
        std::vector<control*> shown;
        for (control* c : w.tab_order()) {
            shown.push_back(c);
        }
        for (int index = 0; index < 3; ++index) {
            shown.push_back(&w.Label1(index));
        }
        shown.push_back(w.lbl_NamePreview.get());
        std::erase_if(shown, [](control* c) { return !c->widget()->isVisible(); });
        return shown;
    }

    // The control's rectangle in the window's client area, cut by every widget that holds
    // it.
    static QRect seen_part(const QWidget* widget, const QWidget* client) {
        QRect seen(widget->mapTo(client, QPoint(0, 0)), widget->size());
        for (const QWidget* holder = widget->parentWidget(); holder != nullptr;
             holder = holder->parentWidget()) {
            seen &= QRect(holder->mapTo(client, QPoint(0, 0)), holder->size());
            if (holder == client) {
                break;
            }
        }
        return seen;
    }

    void expect_every_control_whole_and_apart(const char* size) {
        const QWidget* client = form().form().client();
        const std::vector<control*> shown = shown_controls();
        for (control* c : shown) {
            const QRect whole(c->widget()->mapTo(client, QPoint(0, 0)), c->widget()->size());
            EXPECT_FALSE(whole.isEmpty()) << size << ": " << c->name() << " has no size";
            EXPECT_EQ(seen_part(c->widget(), client), whole)
                << size << ": " << c->name() << " is cut off";
            for (control* other : shown) {
                if (other != c && other->widget()->isAncestorOf(c->widget()) == false &&
                    c->widget()->isAncestorOf(other->widget()) == false) {
                    const QRect theirs(other->widget()->mapTo(client, QPoint(0, 0)),
                                       other->widget()->size());
                    // The design lets some neighbours share their edge pixel (15 twips).
                    EXPECT_FALSE(
                        whole.adjusted(1, 1, -1, -1).intersects(theirs.adjusted(1, 1, -1, -1)))
                        << size << ": " << c->name() << " overlaps " << other->name();
                }
            }
        }
        for (control* list : {static_cast<control*>(form().dir_From.get()),
                              static_cast<control*>(form().dir_To.get()),
                              static_cast<control*>(form().file_From.get()),
                              static_cast<control*>(form().file_To.get())}) {
            auto* view = static_cast<QAbstractItemView*>(list->widget());
            // The row as the list lays it out: a row that keeps its underscores whole is
            // taller than the font's height.
            ASSERT_GT(view->model()->rowCount(), 0) << list->name();
            const int row = view->sizeHintForRow(0);
            ASSERT_GT(row, 0) << list->name();
            EXPECT_GE(view->viewport()->height(), 2 * row)
                << size << ": " << list->name() << " shows less than two rows";
            // A list made shorter keeps its current row (a folder list's open folder) in view.
            if (view->currentIndex().isValid()) {
                const QRect current = view->visualRect(view->currentIndex());
                EXPECT_TRUE(current.top() >= 0 && current.bottom() < view->viewport()->height())
                    << size << ": " << list->name() << " hides its current row";
            }
        }
    }
};

struct place {
    int left, top, width, height;
    bool operator==(const place&) const = default;
};

std::vector<place> places_of(const std::vector<control*>& controls) {
    std::vector<place> places;
    for (const control* c : controls) {
        places.push_back({c->Left(), c->Top(), c->Width(), c->Height()});
    }
    return places;
}

TEST_F(small_screen_test, every_control_is_whole_and_apart_at_each_size) {
    const std::vector<control*> panes = {
        &form().pic_fra_Sub(0),   &form().pic_fra_Sub(11),  &form().pic_fra_Sub(12),
        &form().pic_fra_Sub(13),  &form().pic_fra_Sub(14),  &form().pic_fra_Sub(21),
        &form().pic_fra_Sub(22),  &form().pic_fra_Sub(23),  &form().pic_fra_Sub(24),
        &form().pic_Separater(0), &form().pic_Separater(1), form().chk_From_Archive.get()};
    const QSize design(twips_to_pixels(12000), twips_to_pixels(9000));
    resize_outer(design.width(), design.height());
    const std::vector<place> designed = places_of(panes);
    expect_every_control_whole_and_apart("the design size");

    const std::pair<QSize, const char*> sizes[] = {{{853, 480}, "853 x 480"},
                                                   {{640, 400}, "640 x 400"}};
    for (const auto& [size, name] : sizes) {
        resize_outer(size.width(), size.height());
        expect_every_control_whole_and_apart(name);
    }
    // Back at the design size, everything is where it was, the folder panes' height too.
    resize_outer(design.width(), design.height());
    EXPECT_EQ(places_of(panes), designed);
}

} // namespace
} // namespace brimtag::testing
