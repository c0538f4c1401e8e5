// SPDX-License-Identifier: GPL-3.0-or-later
// Drops on the folder lists (file lists as text/uri-list, as a file manager sends them),
// the drag a press starts, and the drop ignored after a press in the same list.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace brimtag::testing {
namespace {

class folder_drag_drop_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / "photos/p1.jpg", "p");
        write_file(source_ / "photos/p2.jpg", "p");
        write_file(source_ / ".secret/s.txt", "s");
        write_file(target_ / "t.txt", "t");
        write_saved_folders();
        show_window();
    }

    static QMimeData* files_mime(const std::vector<std::string>& paths) {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        mime->setUrls(urls);
        return mime;
    }

    // Sends the data to the list as a drop from outside, as Qt delivers one.
    static void drop_on(folder_list& list, const QMimeData* mime) {
        QWidget* target = list.view()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    // A press in the list, and the release. The drag that the press starts ends at once
    // on the offscreen platform, but its data stays to be asked for: the drag found among
    // the list's children.
    static QDrag* press_in(folder_list& list) {
        QTest::mousePress(list.view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(list.view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        return list.view()->findChild<QDrag*>();
    }

    void expect_target_side_at(const std::string& folder) {
        EXPECT_EQ(form().dir_To->Path(), folder);
        EXPECT_EQ(form().file_To->Path(), folder);
        EXPECT_EQ(form().drv_To->Drive(), "/");
    }
};

TEST_F(folder_drag_drop_test, a_dropped_folder_opens_on_that_side_exactly_as_dropped) {
    const std::unique_ptr<QMimeData> mime(files_mime({source_ / "photos"}));
    drop_on(*form().dir_To, mime.get());
    expect_target_side_at(source_ / "photos");
    EXPECT_EQ(va_str_Path_To, source_ / "photos");
    EXPECT_EQ(listed_names(*form().file_To), "p1.jpg p2.jpg");
    EXPECT_EQ(form().dir_From->Path(), source_.str());
    EXPECT_EQ(va_str_Path_From, source_.str());
}

TEST_F(folder_drag_drop_test, a_dropped_file_opens_its_folder_and_only_the_first_counts) {
    const std::unique_ptr<QMimeData> mime(
        files_mime({source_ / "photos/p2.jpg", target_ / "t.txt"}));
    drop_on(*form().dir_To, mime.get());
    expect_target_side_at(source_ / "photos");
    // The folder text of a file keeps the separator before the file's name.
    EXPECT_EQ(va_str_Path_To, source_ / "photos/");
    // The dropped file is only looked at.
    EXPECT_EQ(read_file(source_ / "photos/p2.jpg"), "p");
}

TEST_F(folder_drag_drop_test, a_hidden_file_counts_as_a_file) {
    write_file(source_ / "photos/.thumbs", "h");
    const std::unique_ptr<QMimeData> mime(files_mime({source_ / "photos/.thumbs"}));
    drop_on(*form().dir_From, mime.get());
    EXPECT_EQ(form().dir_From->Path(), source_ / "photos");
    EXPECT_EQ(va_str_Path_From, source_ / "photos/");
}

TEST_F(folder_drag_drop_test, drops_that_name_nothing_it_can_open_change_nothing) {
    std::vector<std::unique_ptr<QMimeData>> drops;
    drops.emplace_back(new QMimeData);
    drops.back()->setText(QString::fromStdString(source_ / "photos"));
    drops.emplace_back(files_mime({}));
    drops.emplace_back(files_mime({source_ / "gone"}));
    // The folder test finds no hidden folder, as the folder lists show none.
    drops.emplace_back(files_mime({source_ / ".secret"}));
    for (const auto& mime : drops) {
        drop_on(*form().dir_To, mime.get());
        expect_target_side_at(target_.str());
        EXPECT_EQ(va_str_Path_To, target_.str());
    }
}

TEST_F(folder_drag_drop_test, a_dropped_folder_that_cannot_be_opened_is_named_once) {
    const std::string gone = source_ / "gone";
    const std::unique_ptr<QMimeData> mime(files_mime({gone}));
    drop_on(*form().dir_To, mime.get());
    expect_target_side_at(target_.str());
    EXPECT_EQ(va_str_Path_To, target_.str());
    EXPECT_EQ(form().lbl_Status->Text(),
              "Could not open " + gone + "; the side still shows " + target_.str() + ".");
}

TEST_F(folder_drag_drop_test, a_press_starts_a_drag_of_the_highlighted_folder) {
    folder_list& from = *form().dir_From;
    int photos = -1;
    for (int index = 0; index < from.ListCount(); ++index) {
        if (from.List(index) == source_ / "photos") {
            photos = index;
        }
    }
    ASSERT_GE(photos, 0);
    QDrag* drag = press_in(from);
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->mimeData(), nullptr);
    EXPECT_TRUE(drag->supportedActions() == Qt::CopyAction);
    // The entry is read when the receiver asks: after the highlight moved.
    ASSERT_TRUE(from.set_ListIndex(photos));
    std::vector<std::string> offered;
    for (const QUrl& url : drag->mimeData()->urls()) {
        offered.push_back(url.toLocalFile().toStdString());
    }
    drop_on(*form().dir_To, drag->mimeData());
    EXPECT_EQ(form().vp_str_obj_Ole_From, "dir_From");
    EXPECT_EQ(offered, std::vector<std::string>{source_ / "photos"});
    expect_target_side_at(source_ / "photos");
    EXPECT_EQ(va_str_Path_To, source_ / "photos");
    EXPECT_EQ(form().dir_From->Path(), source_.str());
}

TEST_F(folder_drag_drop_test, after_a_press_in_a_list_drops_on_it_are_ignored_until_the_other) {
    press_in(*form().dir_To);
    EXPECT_EQ(form().vp_str_obj_Ole_From, "dir_To");
    expect_target_side_at(target_.str());

    const std::unique_ptr<QMimeData> mime(files_mime({source_ / "photos"}));
    drop_on(*form().dir_To, mime.get());
    expect_target_side_at(target_.str());
    // The other list takes it.
    drop_on(*form().dir_From, mime.get());
    EXPECT_EQ(form().dir_From->Path(), source_ / "photos");

    press_in(*form().dir_From);
    EXPECT_EQ(form().vp_str_obj_Ole_From, "dir_From");
    drop_on(*form().dir_To, mime.get());
    expect_target_side_at(source_ / "photos");
}

} // namespace
} // namespace brimtag::testing
