// SPDX-License-Identifier: GPL-3.0-or-later
// The drive list and the folder list: opening, refusing, drive texts, the
// classic indices, double-click and Enter.

#include "browse/mounted_volumes.h"
#include "tests/support/test_support.h"
#include "ui/kit/drive_list.h"
#include "ui/kit/folder_list.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brimtag {
namespace {

// Checks the drive list and the folder list against real folders on disk and the volumes actually
// mounted. SetUp builds a small tree in files_, with visible, nested and hidden folders and a
// plain file, and root_ is the path from which expectations are put together. The tests set a path
// or drive text, count or record on_change, and read the state back. Since mounts differ between
// machines, the expected volume is looked up at run time.
class browsing : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        std::filesystem::create_directories(files_ / "alpha/inner");
        std::filesystem::create_directories(files_ / "Beta");
        std::filesystem::create_directories(files_ / ".hidden");
        testing::write_file(files_ / "file.txt", "x");
        root_ = files_.str();
    }
    testing::temp_folder home_;
    testing::temp_folder files_;
    std::string root_;
    QWidget window_;
};

TEST_F(browsing, the_drive_list_selects_the_volume_of_a_path) {
    drive_list drives(&window_, "drv_From");
    int changes = 0;
    drives.on_change = [&] { ++changes; };
    ASSERT_GE(drives.ListCount(), 1);
    EXPECT_EQ(drives.List(0), "/");
    EXPECT_EQ(drives.Drive(), "/");
    const std::optional<std::string> expected = volume_of(mounted_volumes(), root_);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(drives.set_Drive(root_ + "/alpha"));
    EXPECT_EQ(drives.Drive(), *expected);
    // The list starts on "/", so a change is due only when the temporary folder lies on another
    // volume: 0 events for "/", 1 for a separately mounted "/tmp".
    EXPECT_EQ(changes, *expected == "/" ? 0 : 1);
    const int before = changes;
    EXPECT_FALSE(drives.set_Drive(""));
    EXPECT_FALSE(drives.set_Drive("relative/path"));
    EXPECT_EQ(drives.Drive(), *expected);
    // root_ and its subfolder alpha share a volume, so the selection and the count stay as they
    // were.
    ASSERT_TRUE(drives.set_Drive(root_));
    EXPECT_EQ(changes, before);
}

TEST_F(browsing, the_folder_list_shows_ancestors_then_subfolders) {
    folder_list folders(&window_, "dir_From");
    std::vector<std::string> seen;
    folders.on_change = [&] { seen.push_back(folders.Path()); };
    ASSERT_TRUE(folders.set_Path(root_ + "/"));
    EXPECT_EQ(folders.Path(), root_);
    EXPECT_EQ(seen, std::vector<std::string>{root_});
    // Negative indices climb: -1 is the open folder, -2 its parent, and so on up to "/".
    // Subfolders count from 0.
    EXPECT_EQ(folders.ListIndex(), -1);
    EXPECT_EQ(folders.List(-1), root_);
    EXPECT_EQ(folders.List(-2), std::filesystem::path(root_).parent_path().string());
    // One more than the number of slashes is the number of folders from "/" down to root_. For
    // "/tmp/ab" that is 3, so List(-3) is "/" and List(-4) is past the end and empty.
    const int depth = static_cast<int>(std::count(root_.begin(), root_.end(), '/')) + 1;
    EXPECT_EQ(folders.List(-depth), "/");
    EXPECT_EQ(folders.List(-depth - 1), "");
    // Hidden folders and files stay out; letter order ignores case.
    ASSERT_EQ(folders.ListCount(), 2);
    EXPECT_EQ(folders.List(0), root_ + "/alpha");
    EXPECT_EQ(folders.List(1), root_ + "/Beta");
    EXPECT_EQ(folders.List(2), "");

    // The same folder, with or without the final "/", is no change.
    ASSERT_TRUE(folders.set_Path(root_));
    ASSERT_TRUE(folders.set_Path(root_ + "//"));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(browsing, a_folder_that_cannot_be_opened_is_refused_and_the_list_stays) {
    folder_list folders(&window_, "dir_To");
    ASSERT_TRUE(folders.set_Path(root_));
    int changes = 0;
    // Hooked only after the first successful set_Path, so that the zero expected below covers the
    // refusals alone.
    folders.on_change = [&] { ++changes; };
    EXPECT_FALSE(folders.set_Path(root_ + "/missing"));
    EXPECT_FALSE(folders.set_Path(root_ + "/file.txt"));
    EXPECT_FALSE(folders.set_Path("alpha"));
    EXPECT_FALSE(folders.set_Path(""));
    // Permission bits do not stop root from opening a folder, so this refusal can be tested only
    // as an ordinary user.
    if (!testing::running_as_root()) {
        ASSERT_EQ(::chmod((files_ / "alpha").c_str(), 0), 0);
        EXPECT_FALSE(folders.set_Path(root_ + "/alpha"));
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(folders.Path(), root_);
    EXPECT_EQ(folders.ListCount(), 2);
}

TEST_F(browsing, double_click_and_enter_open_the_highlighted_folder) {
    folder_list folders(&window_, "dir_From");
    window_.resize(400, 600);
    // The list needs a real size for its rows to have clickable rectangles. At 96 dpi this is
    // about 333 by 533 pixels, which fits the window.
    folders.set_place(0, 0, 5000, 8000);
    window_.show();
    ASSERT_TRUE(folders.set_Path(root_));
    int changes = 0;
    folders.on_change = [&] { ++changes; };
    QListView* view = folders.view();
    const int depth = static_cast<int>(std::count(root_.begin(), root_.end(), '/')) + 1;
    // View rows count from 0 at "/", unlike the list's own indices. The ancestors and the open
    // folder fill the first depth rows, so row depth is the first subfolder; for "/tmp/ab" that is
    // row 3.
    const QRect alpha = view->visualRect(view->model()->index(depth, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, alpha.center());
    // A single click only moves the highlight. Path() and on_change wait for the double-click or
    // Enter.
    EXPECT_EQ(folders.ListIndex(), 0);
    EXPECT_EQ(changes, 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, alpha.center());
    EXPECT_EQ(folders.Path(), root_ + "/alpha");
    EXPECT_EQ(changes, 1);
    // Up to the parent with the keyboard: highlight it, then Enter.
    ASSERT_TRUE(folders.set_ListIndex(-2));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(folders.Path(), root_);
    EXPECT_EQ(changes, 2);
}

TEST_F(browsing, a_drive_text_reopens_the_folder_last_open_on_that_volume) {
    const std::vector<std::string> volumes = mounted_volumes();
    const std::optional<std::string> volume = volume_of(volumes, root_);
    ASSERT_TRUE(volume);
    // Only a second volume lets the list move between drives.
    std::optional<std::string> other;
    for (const std::string& candidate : volumes) {
        // The other volume must be readable and searchable, or set_Path would refuse it and the
        // test would fail for the wrong reason. With several candidates the last one is kept.
        if (candidate != *volume && ::access(candidate.c_str(), R_OK | X_OK) == 0) {
            other = candidate;
        }
    }
    if (!other) {
        GTEST_SKIP() << "only one volume is mounted here";
    }
    folder_list folders(&window_, "dir_From");
    // The order matters: open a deep folder, leave for the other volume, then return by the bare
    // volume text. That text reopens alpha/inner instead of the volume's top folder.
    ASSERT_TRUE(folders.set_Path(root_ + "/alpha/inner"));
    ASSERT_TRUE(folders.set_Path(*other));
    ASSERT_TRUE(folders.set_Path(*volume));
    EXPECT_EQ(folders.Path(), root_ + "/alpha/inner");
}

TEST_F(browsing, on_the_same_volume_a_drive_text_is_the_folder_itself) {
    folder_list folders(&window_, "dir_From");
    ASSERT_TRUE(folders.set_Path(root_));
    const std::optional<std::string> volume = volume_of(mounted_volumes(), root_);
    ASSERT_TRUE(volume);
    // The open folder is already on this volume, so nothing is recalled and the text is taken as a
    // plain path.
    ASSERT_TRUE(folders.set_Path(*volume));
    EXPECT_EQ(folders.Path(), *volume);
}

} // namespace
} // namespace brimtag
