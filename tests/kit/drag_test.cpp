// SPDX-License-Identifier: GPL-3.0-or-later
// Drag data supplied only when a receiver asks, raw paths through file:// URLs, and drops
// on a folder list.

#include "tests/support/test_support.h"
#include "ui/kit/drag_data.h"
#include "ui/kit/folder_list.h"

#include <QApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Checks dragging out and dropping in as two separate paths. On the way out, a lazy mime object
// announces its format from the shared drag_data, yet calls back for the paths when a receiver
// retrieves them, and a raw path turns into a URL and back without losing a byte. On the way in,
// read_drop reduces mime data to local paths and a flag, and a folder list passes such a result to
// its handler once Qt's drag events reach its viewport.
TEST(drag, the_file_list_is_supplied_only_when_a_receiver_asks) {
    auto data = std::make_shared<drag_data>();
    int asked = 0;
    lazy_file_list_mime mime(data, [&](drag_data& files) {
        ++asked;
        files.Clear();
        files.Add("/home/ann/photos");
    });
    // The callback is already in place, but no format is offered until SetData_file_list marks the
    // data.
    EXPECT_TRUE(mime.formats().isEmpty());
    data->SetData_file_list();
    EXPECT_EQ(mime.formats(), QStringList{QStringLiteral("text/uri-list")});
    EXPECT_TRUE(mime.hasUrls());
    // Asking for the formats or for hasUrls must not run the callback.
    EXPECT_EQ(asked, 0);
    const QList<QUrl> urls = mime.urls();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.front().toLocalFile(), QStringLiteral("/home/ann/photos"));
    // Each retrieval asks again: the entries follow the list's highlight at that moment.
    mime.data(QStringLiteral("text/uri-list"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(data->Count(), 1);
    EXPECT_EQ(data->Files(1), "/home/ann/photos");
    // Files counts from 1, so 2 lies past the single entry and gives an empty string. Count is
    // still 1 after two fills because the callback clears before it adds.
    EXPECT_EQ(data->Files(2), "");
}

TEST(drag, raw_path_bytes_survive_the_url) {
    const std::string raw = "/tmp/caf\xe9 #%?.d";
    const std::string url = file_url_of(raw);
    EXPECT_EQ(url.rfind("file:///tmp/", 0), 0u);
    EXPECT_EQ(local_path_of(QUrl::fromEncoded(QByteArray::fromStdString(url))), raw);
    EXPECT_EQ(local_path_of(QUrl(QStringLiteral("https://example.org/x"))), std::nullopt);
}

TEST(drag, a_drop_without_a_file_list_says_so) {
    QMimeData text;
    text.setText(QStringLiteral("/home/ann"));
    EXPECT_FALSE(read_drop(&text).has_file_list);
    QMimeData files;
    // The web address between the two files is left out, and the files keep their order.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/a/b.txt")),
                   QUrl(QStringLiteral("https://example.org/")),
                   QUrl::fromLocalFile(QStringLiteral("/c"))});
    const dropped_data dropped = read_drop(&files);
    EXPECT_TRUE(dropped.has_file_list);
    EXPECT_EQ(dropped.files, (std::vector<std::string>{"/a/b.txt", "/c"}));
}

TEST(drag, a_folder_list_hands_drops_to_its_handler) {
    testing::temp_folder home;
    testing::isolate_environment(home);
    QWidget window;
    folder_list folders(&window, "dir_To");
    folders.set_place(0, 0, 3000, 3000);
    window.show();
    std::vector<dropped_data> drops;
    folders.on_ole_drag_drop = [&](const dropped_data& dropped) { drops.push_back(dropped); };
    QWidget* target = folders.view()->viewport();
    const auto drop = [&](QMimeData& mime) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after delivery, so the handler has run by the time the drop action is
        // read.
        QApplication::sendEvent(target, &dropped);
        return dropped.dropAction();
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(home.str()))});
    EXPECT_EQ(drop(files), Qt::CopyAction);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    drop(text);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].files, std::vector<std::string>{home.str()});
    EXPECT_FALSE(drops[1].has_file_list);
}

} // namespace
} // namespace brimtag
