// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: the five attribute flags against real files, raw names, the
// selection, a large folder listed while events keep running, and the name order of a folder
// read in several batches.

#include "browse/folder_reading.h"
#include "tests/support/test_support.h"
#include "ui/kit/file_list.h"

#include <QApplication>
#include <QListView>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimtag {
namespace {

// Runs the file list widget over real temporary folders and compares the names it holds with those
// expected. The fixture isolates the environment and gives each test an empty folder and a parent
// window. Tests create their entries first, because set_Path reads the folder before it returns
// unless the listing is held; they then change flags, pattern or selection and read the names back
// through ListCount and List. Where a listing has to be watched or interrupted, a zero-interval
// timer fires from the events that set_Path lets through between batches.
class file_listing : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        root_ = files_.str();
    }
    std::vector<std::string> names(const file_list& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i) {
            out.push_back(list.List(i));
        }
        return out;
    }
    testing::temp_folder home_;
    testing::temp_folder files_;
    std::string root_;
    QWidget window_;
};

// Binding is what creates the socket's entry in the folder, and that entry stays after the
// descriptor is closed. A path that leaves no room in sun_path for its closing zero gives false.
bool make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    // The address was zeroed where it was declared, so the copied path ends in a zero without one
    // being written here.
    std::copy(path.begin(), path.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

TEST_F(file_listing, the_flags_against_real_files) {
    testing::write_file(files_ / "plain.txt", "a");
    testing::write_file(files_ / ".hidden.txt", "b");
    testing::write_file(files_ / "B-second.txt", "c");
    ASSERT_EQ(::mkfifo((files_ / "pipe").c_str(), 0600), 0);
    ASSERT_TRUE(make_socket(files_ / "sock"));
    ASSERT_EQ(::symlink("nowhere", (files_ / "dangling").c_str()), 0);
    // The subfolder is there to be left out: it appears in none of the lists below, whatever the
    // flags.
    ASSERT_EQ(::mkdir((files_ / "folder").c_str(), 0700), 0);

    file_list list(&window_, "file_From");
    ASSERT_TRUE(list.set_Path(root_));
    // With the flags as they start, the hidden file, the pipe, the socket and the dangling link
    // are all left out.
    EXPECT_EQ(names(list), (std::vector<std::string>{"B-second.txt", "plain.txt"}));

    ASSERT_TRUE(list.set_Hidden(true));
    EXPECT_EQ(names(list), (std::vector<std::string>{".hidden.txt", "B-second.txt", "plain.txt"}));
    ASSERT_TRUE(list.set_System(true));
    EXPECT_EQ(names(list), (std::vector<std::string>{".hidden.txt", "B-second.txt", "dangling",
                                                     "pipe", "plain.txt", "sock"}));
    // With Normal and Archive both off the regular files go, .hidden.txt among them although
    // Hidden is still on. What System brought in stays.
    ASSERT_TRUE(list.set_Normal(false));
    ASSERT_TRUE(list.set_Archive(false));
    EXPECT_EQ(names(list), (std::vector<std::string>{"dangling", "pipe", "sock"}));
    // The pattern narrows what the flags let through: plain.txt matches "p*" as well, but its
    // flags already keep it out.
    ASSERT_TRUE(list.set_Pattern("p*"));
    EXPECT_EQ(names(list), std::vector<std::string>{"pipe"});
}

// Root may write anything, but not a file marked immutable: that provokes a read-only
// file there when the file system has the flag.
class immutable_file {
public:
    explicit immutable_file(const std::string& path) : path_(path) { set(true); }
    // The flag has to come off again, since an immutable file cannot be deleted, not even by root,
    // and the temporary folder could not be removed.
    ~immutable_file() { set(false); }
    bool is_set() const { return set_; }

private:
    // Reads the flags the file already has and changes the immutable bit alone, so that its other
    // flags survive. When opening or reading the flags fails, set_ keeps its value, which is false
    // during construction.
    void set(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // True needs both: the flag was to be switched on, and the file system accepted it.
            // Switching off therefore ends in false either way.
            set_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    std::string path_;
    bool set_ = false;
};

TEST_F(file_listing, read_only_files_go_with_the_read_only_flag) {
    testing::write_file(files_ / "locked.txt", "a");
    testing::write_file(files_ / "open.txt", "b");
    ASSERT_EQ(::chmod((files_ / "locked.txt").c_str(), 0444), 0);
    // As a local of the test body this is destroyed before the fixture's folder, also when the
    // test is skipped half way, so the flag is gone before the files are deleted.
    std::optional<immutable_file> immutable;
    if (testing::running_as_root()) {
        immutable.emplace(files_ / "locked.txt");
        if (!immutable->is_set()) {
            GTEST_SKIP() << "as root a read-only mode does not bite, and this file system "
                            "has no immutable flag";
        }
    }
    file_list list(&window_, "file_From");
    ASSERT_TRUE(list.set_Path(root_));
    EXPECT_EQ(names(list), (std::vector<std::string>{"locked.txt", "open.txt"}));
    ASSERT_TRUE(list.set_ReadOnly(false));
    EXPECT_EQ(names(list), std::vector<std::string>{"open.txt"});
}

TEST_F(file_listing, a_name_that_is_not_utf8_is_kept_byte_for_byte_and_shown_readably) {
    // Neither byte is valid UTF-8 here: 0xe9 opens a longer sequence that the "-" breaks off, and
    // 0xff occurs in no UTF-8 text.
    const std::string raw = "caf\xe9-\xff.txt";
    testing::write_file(files_ / raw, "x");
    file_list list(&window_, "file_From");
    ASSERT_TRUE(list.set_Path(root_));
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), raw);
    // The name joined to the folder must still find the file, which a lossy conversion to a
    // QString and back would prevent.
    EXPECT_TRUE(testing::entry_exists(root_ + "/" + list.List(0)));
    const QString shown =
        static_cast<QListView*>(list.widget())->model()->index(0, 0).data().toString();
    // The bytes that are no UTF-8 are shown in the program's one escaped form.
    EXPECT_EQ(shown, QStringLiteral("caf\\xe9-\\xff.txt"));
}

TEST_F(file_listing, path_change_comes_inside_the_setter_and_a_bad_folder_is_refused) {
    testing::write_file(files_ / "sub/inner.txt", "a");
    testing::write_file(files_ / "top.txt", "b");
    file_list list(&window_, "file_To");
    std::vector<std::string> seen;
    // Records the path and the count at the moment of the call, which shows that the new folder's
    // names are already in the list when the change is announced.
    list.on_path_change = [&] {
        seen.push_back(list.Path() + ":" + std::to_string(list.ListCount()));
    };
    ASSERT_TRUE(list.set_Path(root_ + "/"));
    // The first call dropped the closing slash, so this is the same path and announces nothing:
    // three calls leave two entries in seen.
    ASSERT_TRUE(list.set_Path(root_));
    ASSERT_TRUE(list.set_Path(root_ + "/sub"));
    EXPECT_EQ(seen, (std::vector<std::string>{root_ + ":1", root_ + "/sub:1"}));
    // A missing folder, a relative path and a regular file are each refused, and the path, the
    // names and the number of announcements stay as they were.
    EXPECT_FALSE(list.set_Path(root_ + "/missing"));
    EXPECT_FALSE(list.set_Path("sub"));
    EXPECT_FALSE(list.set_Path(root_ + "/top.txt"));
    EXPECT_EQ(list.Path(), root_ + "/sub");
    EXPECT_EQ(names(list), std::vector<std::string>{"inner.txt"});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(file_listing, selection_is_extended_and_refresh_reads_again) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        testing::write_file(files_ / name, name);
    }
    file_list list(&window_, "file_From");
    ASSERT_TRUE(list.set_Path(root_));
    EXPECT_EQ(static_cast<QListView*>(list.widget())->selectionMode(),
              QAbstractItemView::ExtendedSelection);
    ASSERT_TRUE(list.set_Selected(0, true));
    // Selecting a second row leaves the first selected; row 1 between them is not drawn in.
    ASSERT_TRUE(list.set_Selected(2, true));
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_TRUE(list.Selected(2));
    // Three files have the rows 0 to 2, so 3 is out of range and is refused.
    EXPECT_FALSE(list.set_Selected(3, true));
    testing::write_file(files_ / "a_new.txt", "n");
    ASSERT_TRUE(list.Refresh());
    EXPECT_EQ(names(list), (std::vector<std::string>{"a.txt", "a_new.txt", "b.txt", "c.txt"}));
}

TEST_F(file_listing, a_folder_of_100000_files_lists_while_events_keep_running) {
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        const std::string path = files_ / ("f" + std::to_string(i) + ".dat");
        // O_EXCL makes a name that is already there fail, so exactly count files exist afterwards.
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    file_list list(&window_, "file_From");
    int ticks_while_listing = 0;
    QTimer ticker;
    // With an interval of 0 the timer fires each time events are processed. The test runs no event
    // loop of its own, so the ticks counted here come from inside set_Path.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (list.listing()) {
            ++ticks_while_listing;
        }
    });
    ticker.start();
    ASSERT_TRUE(list.set_Path(root_));
    ticker.stop();
    EXPECT_EQ(list.ListCount(), count);
    EXPECT_FALSE(list.listing());
    EXPECT_GE(ticks_while_listing, 2);
    EXPECT_EQ(list.List(0), "f0.dat");
}

// A folder of several batches shows in one name order however it is read: listed at once
// with events between its batches, read from the event loop once released, or read there
// and then by a reader that cannot wait.
TEST_F(file_listing, a_folder_of_many_batches_shows_in_name_order_however_it_is_read) {
    std::vector<std::string> expected;
    // Three full batches and a last one of 7, so that both the joins between batches and a partly
    // filled batch are covered.
    for (int i = 0; i < 3 * file_list::batch_size + 7; ++i) {
        // Mixed case and lengths, so that the order is not the order of creation.
        const std::string name = (i % 3 == 0   ? "B"
                                  : i % 3 == 1 ? "a"
                                               : "b") +
                                 std::to_string((i * 7919) % 10007) + (i % 2 ? ".TXT" : ".txt");
        // For example, i = 1 gives "a7919.TXT", i = 2 gives "b5831.txt" (15838 - 10007) and i = 3
        // gives "B3743.TXT" (23757 - 2 * 10007).
        testing::write_file(files_ / name, "");
        expected.push_back(name);
    }
    // The expected order comes from name_before itself, so this compares the ways of reading with
    // that rule and does not test the rule.
    std::sort(expected.begin(), expected.end(), name_before);
    enum class reading { listed_at_once, released, asked_for };
    for (const reading way : {reading::listed_at_once, reading::released, reading::asked_for}) {
        file_list list(&window_, "file_From");
        if (way != reading::listed_at_once) {
            // Holding has to come before set_Path, which would otherwise read the folder at once.
            list.hold_listing();
        }
        ASSERT_TRUE(list.set_Path(root_));
        if (way == reading::released) {
            list.release_listing();
            // A released listing advances only while events are processed, so they are run here
            // until nothing is pending.
            while (list.listing_pending()) {
                QApplication::processEvents();
            }
        }
        // For asked_for the list is still held at this point: it is the first ListCount in names
        // that makes it read the folder.
        EXPECT_EQ(names(list), expected) << static_cast<int>(way);
    }
}

TEST_F(file_listing, a_listing_asked_for_while_one_runs_wins) {
    for (int i = 0; i < 3 * file_list::batch_size; ++i) {
        testing::write_file(files_ / ("a" + std::to_string(i)), "");
    }
    testing::write_file(files_ / "only/one.txt", "x");
    file_list list(&window_, "file_From");
    bool asked = false;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (list.listing() && !asked) {
            // Set before the call, because the inner set_Path may process events too and the timer
            // would then start it again.
            asked = true;
            list.set_Path(root_ + "/only");
        }
    });
    ticker.start();
    // The result is not checked, since this listing is overtaken while it runs; what counts is the
    // state it leaves.
    list.set_Path(root_);
    ticker.stop();
    ASSERT_TRUE(asked);
    EXPECT_EQ(list.Path(), root_ + "/only");
    EXPECT_EQ(names(list), std::vector<std::string>{"one.txt"});
}

} // namespace
} // namespace brimtag
