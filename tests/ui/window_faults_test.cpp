// SPDX-License-Identifier: GPL-3.0-or-later
// The window when the folders it shows change under it: a source folder that vanishes
// (removed, or replaced by a file of the same name), a target folder removed in the middle
// of a run or made read-only, and a drive whose volume is unmounted while a side shows a
// folder on it. Whatever the user does next, no message box comes up, nothing crashes, and
// each side's path variable stays the folder that its lists show.

#include "tests/ui/window_fixture.h"

#include "browse/mounted_volumes.h"
#include "state/mod_brimtag.h"
#include "tests/engine/engine_fixture_mount.h"
#include "tests/support/copy_watch.h"
#include "ui/kit/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

class window_faults_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        answer_message_boxes_in_advance({});
        take_shown_message_boxes();
    }
    void TearDown() override {
        stop_answering_message_boxes();
        take_shown_message_boxes();
        window_test::TearDown();
    }

    void write_paths(const std::string& from, const std::string& to) {
        write_settings("[BrimTag]\nAddText_Figure=1\nPath_From=" + from + "\nPath_To=" + to + "\n");
    }

    void select_all_sources() {
        file_list& list = *form().file_From;
        ASSERT_GT(list.ListCount(), 0) << list.Path();
        for (int index = 0; index < list.ListCount(); ++index) {
            ASSERT_TRUE(list.set_Selected(index, true));
        }
    }

    void press_copy() {
        QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Opens an entry of a folder list the way a user does: highlight it, press Enter.
    static void open_entry(folder_list& list, int index) {
        ASSERT_TRUE(list.set_ListIndex(index)) << index;
        QTest::keyClick(list.view(), Qt::Key_Return);
        QApplication::processEvents();
    }

    static void open_subfolder(folder_list& list, const std::string& folder) {
        for (int index = 0; index < list.ListCount(); ++index) {
            if (list.List(index) == folder) {
                open_entry(list, index);
                return;
            }
        }
        FAIL() << "no entry " << folder << " in " << list.Path();
    }

    // The user picks a drive of the list (the list keeps the entries it had).
    static void pick_drive(drive_list& list, const std::string& drive) {
        auto* box = static_cast<QComboBox*>(list.widget());
        const int index = box->findText(QString::fromStdString(drive));
        ASSERT_GE(index, 0) << drive;
        box->setCurrentIndex(index);
        emit box->activated(index);
        QApplication::processEvents();
    }

    // No box came up, and each side's lists and path variable show one and the same
    // folder, on the drive that the drive list shows.
    void expect_quiet_and_consistent() {
        EXPECT_TRUE(take_shown_message_boxes().empty());
        const std::vector<std::string> volumes = mounted_volumes();
        for (const auto& [drv, dir, file, path] :
             {std::tie(*form().drv_From, *form().dir_From, *form().file_From, va_str_Path_From),
              std::tie(*form().drv_To, *form().dir_To, *form().file_To, va_str_Path_To)}) {
            EXPECT_EQ(path, dir.Path());
            EXPECT_EQ(path, file.Path());
            EXPECT_EQ(volume_of(volumes, dir.Path()), drv.Drive()) << dir.Path();
        }
    }

    // The error view's lines (the box shows each CR LF as one line break).
    std::vector<std::string> error_view_lines() {
        std::vector<std::string> lines;
        const std::string text = form().txt_ViewError->Text();
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) {
                end = text.size();
            }
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
};

// --- a source folder that vanishes while it is shown ---

enum class vanishing { removed, replaced_by_file };
enum class next_step { reopen_it, refresh_its_files, open_it_from_its_parent, copy, pattern };

class vanished_source_test
    : public window_faults_test,
      public ::testing::WithParamInterface<std::tuple<vanishing, next_step>> {
protected:
    void SetUp() override {
        window_faults_test::SetUp();
        shown_ = source_ / "shown";
        for (const char* name : {"a.txt", "b.txt", "c.jpg"}) {
            write_file(shown_ + "/" + name, name);
        }
        write_file(shown_ + "/inner/d.txt", "d");
        write_paths(shown_, target_.str());
        show_window();
    }

    void make_it_vanish() {
        std::error_code error;
        fs::remove_all(shown_, error);
        ASSERT_FALSE(error) << error.message();
        if (std::get<0>(GetParam()) == vanishing::replaced_by_file) {
            write_file(shown_, "now a file");
        }
    }

    std::string shown_;
};

TEST_P(vanished_source_test, the_next_step_shows_no_box_and_copies_nothing) {
    const next_step step = std::get<1>(GetParam());
    folder_list& dir = *form().dir_From;
    if (step == next_step::open_it_from_its_parent) {
        // The parent is shown, with the folder among its entries.
        open_entry(dir, -2);
        ASSERT_EQ(dir.Path(), source_.str());
    } else {
        select_all_sources();
    }
    const std::string shown_before = dir.Path();
    make_it_vanish();

    switch (step) {
    case next_step::reopen_it:
        open_entry(dir, -1);
        break;
    case next_step::refresh_its_files:
        EXPECT_FALSE(form().file_From->Refresh());
        break;
    case next_step::open_it_from_its_parent:
        open_subfolder(dir, shown_);
        break;
    case next_step::copy:
        press_copy();
        break;
    case next_step::pattern:
        ASSERT_TRUE(form().cmb_FilePattern_From->set_Text("*.txt"));
        QApplication::processEvents();
        EXPECT_EQ(form().file_From->Pattern(), "*.txt");
        break;
    }

    expect_quiet_and_consistent();
    // A folder that cannot be opened is not opened: the side stays where it was.
    EXPECT_EQ(dir.Path(), shown_before);
    EXPECT_EQ(folder_listing(target_.str()), "");
    EXPECT_EQ(va_str_Path_To, target_.str());
    // The files were gone before the copy took them: nothing to report.
    EXPECT_EQ(form().txt_ViewError->Text(), "");
    EXPECT_FALSE(form().txt_ViewError->Visible());

    // The way out is always there: the parent opens and the side follows it.
    open_entry(dir, -2);
    expect_quiet_and_consistent();
    EXPECT_TRUE(is_folder(dir.Path())) << dir.Path();
}

std::string
vanishing_case_name(const ::testing::TestParamInfo<std::tuple<vanishing, next_step>>& info) {
    static const char* const ways[] = {"removed", "replaced_by_file"};
    static const char* const steps[] = {"reopen_it", "refresh_its_files", "open_it_from_its_parent",
                                        "copy", "pattern"};
    return std::string(ways[static_cast<int>(std::get<0>(info.param))]) + "_then_" +
           steps[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    vanishing_folders, vanished_source_test,
    ::testing::Combine(::testing::Values(vanishing::removed, vanishing::replaced_by_file),
                       ::testing::Values(next_step::reopen_it, next_step::refresh_its_files,
                                         next_step::open_it_from_its_parent, next_step::copy,
                                         next_step::pattern)),
    vanishing_case_name);

// --- the target folder removed in the middle of a run ---

std::string target_to_remove;

void remove_target_before_first_copy(const std::string&, const std::string&) {
    if (!target_to_remove.empty()) {
        std::error_code error;
        fs::remove_all(target_to_remove, error);
        target_to_remove.clear();
    }
}

TEST_F(window_faults_test, a_target_folder_removed_during_a_run_fails_the_rest_in_the_view) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        write_file(source_ / name, name);
    }
    const std::string into = target_ / "into";
    ASSERT_TRUE(fs::create_directory(into));
    write_paths(source_.str(), into);
    show_window();
    select_all_sources();
    target_to_remove = into;
    const name_watch watch(&remove_target_before_first_copy);

    press_copy();

    EXPECT_FALSE(entry_exists(into));
    EXPECT_EQ(folder_listing(target_.str()), "");
    const std::vector<std::string> lines = error_view_lines();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), "can't Copy [" + source_ / name + "]"),
                  lines.end())
            << name << "\n"
            << form().txt_ViewError->Text();
    }
    EXPECT_TRUE(form().txt_ViewError->Visible());
    expect_quiet_and_consistent();
    EXPECT_EQ(va_str_Path_To, into);
}

// --- a target folder that becomes read-only while it is shown ---

// Root writes wherever the bits say no: a read-only bind mount of the folder over itself
// stops it as well.
class read_only_bind {
public:
    explicit read_only_bind(const std::string& folder) : folder_(folder) {
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return;
        }
        bound_ = true;
        read_only_ = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                             nullptr) == 0;
    }
    ~read_only_bind() {
        if (bound_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    read_only_bind(const read_only_bind&) = delete;
    read_only_bind& operator=(const read_only_bind&) = delete;

    bool read_only() const { return read_only_; }

private:
    std::string folder_;
    bool bound_ = false;
    bool read_only_ = false;
};

TEST_F(window_faults_test, a_target_folder_made_read_only_gives_error_lines_and_no_box) {
    for (const char* name : {"a.txt", "b.txt"}) {
        write_file(source_ / name, name);
    }
    write_file(target_ / "there.txt", "there");
    write_paths(source_.str(), target_.str());
    show_window();
    select_all_sources();

    std::unique_ptr<read_only_bind> bind;
    if (running_as_root()) {
        bind = std::make_unique<read_only_bind>(target_.str());
        if (!bind->read_only()) {
            GTEST_SKIP() << "running as root, and a read-only bind mount is not allowed here";
        }
    } else {
        ASSERT_EQ(::chmod(target_.path().c_str(), 0555), 0);
    }

    press_copy();

    if (!running_as_root()) {
        ::chmod(target_.path().c_str(), 0755);
    }
    bind.reset();
    EXPECT_EQ(folder_listing(target_.str()), "there.txt");
    const std::vector<std::string> lines = error_view_lines();
    for (const char* name : {"a.txt", "b.txt"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), "can't Copy [" + source_ / name + "]"),
                  lines.end())
            << name << "\n"
            << form().txt_ViewError->Text();
    }
    EXPECT_TRUE(form().txt_ViewError->Visible());
    EXPECT_EQ(listed_names(*form().file_To), "there.txt");
    expect_quiet_and_consistent();
}

// --- a drive whose volume is unmounted while a side shows a folder on it ---

// A tmpfs on a mount point under /mnt, offered to the drive lists as a stick would be.
class test_drive {
public:
    test_drive() : mount_point_("/mnt/brimtag-drive-" + std::to_string(::getpid())) {
        std::error_code error;
        made_ = fs::create_directory(mount_point_, error);
        if (made_) {
            mount_ = std::make_unique<tmpfs_mount>(mount_point_, 0, "size=1m");
        }
    }
    ~test_drive() {
        mount_.reset();
        std::error_code error;
        if (made_) {
            // A copy may have landed on the bare mount point once the volume was gone.
            fs::remove_all(mount_point_, error);
        }
    }
    test_drive(const test_drive&) = delete;
    test_drive& operator=(const test_drive&) = delete;

    bool mounted() const { return mount_ && mount_->mounted(); }
    const std::string& mount_point() const { return mount_point_; }
    std::string operator/(const std::string& name) const { return mount_point_ + "/" + name; }

    // The volume goes; the entry stays in the mount table that the drive lists read.
    void unmount(bool remove_mount_point) {
        mount_.reset();
        if (remove_mount_point) {
            std::error_code error;
            fs::remove(mount_point_, error);
        }
    }

    std::string mount_table() const {
        return "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
               "2 1 8:17 / " +
               mount_point_ + " rw - vfat /dev/sdb1 rw\n";
    }

private:
    std::string mount_point_;
    bool made_ = false;
    std::unique_ptr<tmpfs_mount> mount_;
};

// true: the mount point goes with the volume, as a desktop's automounter removes it.
class unmounted_drive_test : public window_faults_test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        window_faults_test::SetUp();
        if (!running_as_root()) {
            GTEST_SKIP() << "mounting a tmpfs as a drive needs root";
        }
        drive_ = std::make_unique<test_drive>();
        if (!drive_->mounted()) {
            GTEST_SKIP() << "running as root, but mounting a tmpfs is not allowed here";
        }
        override_mount_table(drive_->mount_table());
        write_file(*drive_ / "photos/deeper/x.txt", "x");
        write_file(*drive_ / "photos/p.txt", "p");
        write_file(source_ / "s.txt", "s");
    }
    void TearDown() override {
        override_mount_table("");
        window_faults_test::TearDown();
        drive_.reset();
    }

    void unmount() { drive_->unmount(GetParam()); }

    static void expect_on_an_existing_folder(folder_list& dir) {
        EXPECT_TRUE(is_folder(dir.Path())) << dir.Path();
    }

    std::unique_ptr<test_drive> drive_;
};

TEST_P(unmounted_drive_test, the_target_side_on_it_picks_drives_and_copies_without_a_box) {
    write_paths(source_.str(), target_.str());
    show_window();
    folder_list& dir = *form().dir_To;
    pick_drive(*form().drv_To, drive_->mount_point());
    open_subfolder(dir, *drive_ / "photos");
    ASSERT_EQ(va_str_Path_To, *drive_ / "photos");
    ASSERT_EQ(listed_names(*form().file_To), "p.txt");
    select_all_sources();
    unmount();

    // Opening a folder of the vanished volume does nothing.
    open_subfolder(dir, *drive_ / "photos/deeper");
    expect_quiet_and_consistent();
    EXPECT_EQ(dir.Path(), *drive_ / "photos");
    // A copy onto the vanished volume fails in the view.
    press_copy();
    EXPECT_EQ(error_view_lines(),
              (std::vector<std::string>{"can't Copy [" + source_ / "s.txt" + "]"}));
    expect_quiet_and_consistent();

    // Another drive, then this one again: the side lands on a folder that exists.
    pick_drive(*form().drv_To, "/");
    expect_quiet_and_consistent();
    EXPECT_EQ(dir.Path(), target_.str());
    pick_drive(*form().drv_To, drive_->mount_point());
    expect_quiet_and_consistent();
    expect_on_an_existing_folder(dir);
    if (GetParam()) {
        // No folder to open there: the side is sent back to the drive it came from.
        EXPECT_EQ(dir.Path(), "/");
        return;
    }
    // The bare mount point is a folder again, and a copy goes into it.
    EXPECT_EQ(dir.Path(), drive_->mount_point());
    select_all_sources();
    press_copy();
    expect_quiet_and_consistent();
    EXPECT_FALSE(form().txt_ViewError->Visible());
    EXPECT_EQ(folder_listing(drive_->mount_point()), "s[0].txt");
}

TEST_P(unmounted_drive_test, the_other_side_picking_it_lands_on_a_folder_that_exists) {
    write_paths(source_.str(), *drive_ / "photos");
    show_window();
    // The source side has been on the drive too, so it remembers a folder there.
    pick_drive(*form().drv_From, drive_->mount_point());
    open_subfolder(*form().dir_From, *drive_ / "photos");
    ASSERT_EQ(va_str_Path_From, *drive_ / "photos");
    pick_drive(*form().drv_From, "/");
    expect_quiet_and_consistent();
    unmount();

    pick_drive(*form().drv_From, drive_->mount_point());
    expect_quiet_and_consistent();
    expect_on_an_existing_folder(*form().dir_From);
    EXPECT_NE(va_str_Path_From, *drive_ / "photos");
}

TEST_P(unmounted_drive_test, a_drive_that_leaves_the_list_leaves_a_way_out) {
    write_paths(source_.str(), *drive_ / "photos");
    show_window();
    ASSERT_EQ(form().drv_To->Drive(), drive_->mount_point());
    unmount();
    override_mount_table("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n");

    // Dropping the list down reads the volumes again: the drive is gone from it.
    auto* box = static_cast<QComboBox*>(form().drv_To->widget());
    box->showPopup();
    box->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(form().drv_To->ListCount(), 1);
    expect_quiet_and_consistent();

    // The folders above the vanished one are still listed, and the one that exists opens.
    folder_list& dir = *form().dir_To;
    ASSERT_EQ(dir.List(-3), "/mnt");
    open_entry(dir, -3);
    expect_quiet_and_consistent();
    EXPECT_EQ(dir.Path(), "/mnt");
}

INSTANTIATE_TEST_SUITE_P(mount_points, unmounted_drive_test, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "mount_point_removed"
                                                           : "mount_point_left");
                         });

} // namespace
} // namespace brimtag::testing
