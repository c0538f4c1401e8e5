// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of a whole run: Cancel in the middle of a file stops that file and starts no
// other, leaves nothing partial, and the status line sums the run up; the texts
// of the progress fit the copy-mode frame at the window's smallest size.

#include "tests/ui/window_fixture.h"

#include "engine/copy_events.h"
#include "journal/journal_format.h"
#include "journal/journal_store.h"
#include "platform/user_folders.h"
#include "state/mod_brimtag.h"
#include "tests/engine/engine_fixture_fuse.h"
#include "tests/support/copy_watch.h"
#include "ui/frm_main/copy_progress_line.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <climits>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace brimtag::testing {
namespace {

class copy_progress_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_sources();
        show_window();
    }

    void write_sources() {
        write_file(source_ / "a.txt", "a");
        write_file(source_ / "b.bin", std::string(std::size_t{20} << 20, 'b'));
        for (const char* name : {"c.txt", "d.txt", "e.txt"}) {
            write_file(source_ / name, name);
        }
        write_saved_folders("1");
    }
};

// Cancel pressed in the middle of a file, on a target of the strongest way and on a FUSE
// FAT one, where the copy is written under its own name as it goes.
enum class cancel_target { local, fuse_fat };

class cancel_test : public copy_progress_test, public ::testing::WithParamInterface<cancel_target> {
protected:
    void SetUp() override {
        window_test::SetUp();
        if (GetParam() == cancel_target::fuse_fat) {
            mount_ = std::make_unique<fuse_mount>(target_.str(), fuse_kind::fat, 32 << 10);
            if (!mount_->mounted()) {
                GTEST_SKIP() << mount_->skip_reason();
            }
        }
        write_sources();
        show_window();
        activate_window();
    }
    void TearDown() override {
        window_test::TearDown();
        mount_.reset();
    }

    std::unique_ptr<fuse_mount> mount_;
};

TEST_P(cancel_test, cancel_stops_the_file_under_way_leaves_nothing_and_starts_no_other) {
    file_list& sources = *form().file_From;
    ASSERT_EQ(sources.ListCount(), 5);
    for (int index = 0; index < sources.ListCount(); ++index) {
        ASSERT_TRUE(sources.set_Selected(index, true));
    }
    std::string caption_at_cancel;
    std::string pace_at_cancel;
    bool pressed = false;
    const progress_watch watch([&](const copy_progress& progress) {
        if (!pressed && progress.file_index == 2 && progress.bytes_done > 0 &&
            progress.bytes_done < progress.bytes_total) {
            pressed = true;
            ASSERT_TRUE(form().cmd_Cancel->Visible());
            // From the keyboard, as a user who tabbed to it.
            focus(*form().cmd_Cancel);
            QTest::keyClick(form().cmd_Cancel->widget(), Qt::Key_Space);
            caption_at_cancel = form().lbl_Progress->Caption();
            pace_at_cancel = form().lbl_Pace->Caption();
        }
    });
    focus(*form().cmd_Copy);
    QTest::keyClick(form().cmd_Copy->widget(), Qt::Key_Space);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(caption_at_cancel, "File 2 of 5");
    EXPECT_EQ(pace_at_cancel, "Cancelling");
    // The copy made stays whole; nothing else is in the folder: no part of the file under
    // way under any name, no temporary.
    EXPECT_EQ(folder_listing(target_.str()), "a[0].txt");
    // (On FAT the summary goes on to say that the copies took the weakest way.)
    EXPECT_EQ(form().lbl_Status->Text().substr(0, 75),
              "Cancelled: copied 1 of 5; the file under way was not copied, 3 not started.");
    EXPECT_FALSE(form().cmd_Cancel->Visible());
    EXPECT_FALSE(form().prg_Progress->Visible());
    // The focus waits on the copy button, not in a box where a key would change an option.
    EXPECT_EQ(QApplication::focusWidget(), form().cmd_Copy->widget())
        << QApplication::focusWidget()->objectName().toStdString();
    // The next run copies everything.
    QTest::keyClick(form().cmd_Copy->widget(), Qt::Key_Space);
    EXPECT_EQ(form().lbl_Status->Text().substr(0, 20), "Copied 5 of 5 files.");
    EXPECT_EQ(read_file(target_ / "b[0].bin").size(), std::size_t{20} << 20);
}

INSTANTIATE_TEST_SUITE_P(Targets, cancel_test,
                         ::testing::Values(cancel_target::local, cancel_target::fuse_fat),
                         [](const auto& info) {
                             return info.param == cancel_target::local ? "Local" : "FuseFat";
                         });

TEST_F(copy_progress_test, copies_written_in_place_are_told_after_the_summary) {
    ASSERT_TRUE(form().file_From->set_Selected(0, true));
    {
        const copy_scope weakest(nullptr, nullptr, copy_way::in_place);
        QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    }
    EXPECT_EQ(form().lbl_Status->Text(), "Copied 1 of 1 file. " + weakest_way_text(target_.str()));
}

TEST_F(copy_progress_test, a_folder_whose_names_could_not_be_synced_is_told_after_the_summary) {
    ASSERT_TRUE(form().file_From->set_Selected(0, true));
    const std::error_code failed(EIO, std::generic_category());
    {
        // The engine tells it from a durable run's flush; here, as the first file starts.
        const progress_watch told([&](const copy_progress&) {
            copy_events({}, 0, 0).folder_not_synced(target_.str(), failed);
        });
        QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    }
    EXPECT_EQ(form().lbl_Status->Text(),
              "Copied 1 of 1 file. Could not sync the folder " + target_.str() + ": " +
                  failed.message() + "; after a power cut its newest names may be missing.");
}

// A run of the in-place way was killed: its journal names the copy it was writing, which
// still stands as it left it. The next run into that folder tells it after its summary.
TEST_F(copy_progress_test, a_copy_a_stopped_run_left_partial_is_told_after_the_summary) {
    const std::string partial = target_ / "big0.bin";
    write_file(partial, "half of it");
    struct stat info {};
    ASSERT_EQ(::stat(partial.c_str(), &info), 0);
    journal_entry entry{"big0.bin", {}, true};
    entry.identity.device = info.st_dev;
    entry.identity.inode = info.st_ino;
    const std::string journals = journal_folder_path();
    ASSERT_TRUE(make_private_folders(journals));
    write_file(journals + "/run-000001.journal",
               journal_header_line(target_.str()) + journal_file_line(entry));
    ::chmod((journals + "/run-000001.journal").c_str(), 0600);

    ASSERT_TRUE(form().file_From->set_Selected(0, true));
    QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    EXPECT_EQ(form().lbl_Status->Text(),
              "Copied 1 of 1 file. " + partial +
                  " may be incomplete: the run that wrote it was stopped.");
}

TEST_F(copy_progress_test, the_texts_fit_the_frame_at_the_smallest_window) {
    // The smallest outer size the layout keeps (4800 x 3600 twips).
    ASSERT_TRUE(form().form().set_Width(4800));
    ASSERT_TRUE(form().form().set_Height(3600));
    QApplication::processEvents();
    const std::string longest_data_pace =
        pace_text(std::chrono::hours(30), {0, 1, std::uint64_t{999} << 20, std::uint64_t{1} << 50});
    const std::string longest_files_pace =
        pace_text(std::chrono::seconds(4), {399'999, 100'000'000, 0, 0});
    ASSERT_FALSE(longest_data_pace.empty());
    ASSERT_FALSE(longest_files_pace.empty());
    const std::pair<label*, std::string> texts[] = {
        {form().lbl_Progress.get(), "File 100000 of 100000"},
        {form().lbl_Pace.get(), longest_data_pace},
        {form().lbl_Pace.get(), longest_files_pace},
    };
    for (const auto& [shown, text] : texts) {
        ASSERT_TRUE(shown->set_Caption(text));
        auto* widget = qobject_cast<QLabel*>(shown->widget());
        const QRect room = widget->contentsRect();
        const QRect needed = widget->fontMetrics().boundingRect(QRect(0, 0, room.width(), INT_MAX),
                                                                Qt::TextWordWrap, widget->text());
        EXPECT_LE(needed.width(), room.width()) << text;
        EXPECT_LE(needed.height(), room.height()) << text;
        // And the label lies inside its frame.
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << text;
    }
}

struct summary_case {
    int files;
    int copied;
    int not_copied;
    const char* reason;
    const char* expected;
};

TEST(copy_run_texts, the_summary_counts_copied_not_copied_and_not_started) {
    const summary_case cases[] = {
        {1, 1, 0, "", "Copied 1 of 1 file."},
        {0, 0, 0, "", "Copied 0 of 0 files."},
        {10, 7, 1, "", "Copied 7 of 10 files; 1 not copied; 2 not started."},
        {10, 7, 1, "No space left on device",
         "Copied 7 of 10 files; 1 not copied: No space left on device; 2 not started."},
        {3, 0, 3, "", "Copied 0 of 3 files; 3 not copied."},
    };
    for (const summary_case& c : cases) {
        EXPECT_EQ(run_summary(c.files, c.copied, c.not_copied, c.reason), c.expected);
    }
}

TEST(copy_run_texts, a_cancelled_run_says_so_and_what_became_of_the_file_under_way) {
    EXPECT_EQ(cancelled_run_summary(10, 4, 0, true),
              "Cancelled: copied 4 of 10; the file under way was not copied, 5 not started.");
    // Cancel came too late for the last file: it was copied all the same.
    EXPECT_EQ(cancelled_run_summary(3, 3, 0, false), "Cancelled: copied 3 of 3.");
    EXPECT_EQ(cancelled_run_summary(10, 2, 1, false, "Permission denied"),
              "Cancelled: copied 2 of 10; 1 not copied: Permission denied; 7 not started.");
}

struct pace_case {
    const char* what;
    std::chrono::seconds elapsed;
    run_amounts run;
    const char* expected;
};

TEST(copy_run_texts, the_pace_shows_after_a_few_seconds_with_the_rate_and_time_left) {
    using std::chrono::seconds;
    constexpr std::uint64_t gigabyte = 1'000'000'000;
    const pace_case cases[] = {
        {"too young", seconds(2), {0, 1, 1000, 2000}, ""},
        {"nothing done yet", seconds(5), {0, 1, 0, 100}, ""},
        {"half of one large file",
         seconds(4),
         {0, 1, 50'000'000, 100'000'000},
         "12.5 MB/s\n0:04 left"},
        {"slow data", seconds(10), {0, 1, 1'000'000, 3'601'000'000}, "100 kB/s\n10:00:01 left"},
        {"a trickle", seconds(10), {0, 1, 1, 1'000'000}, "0.1 B/s\n99+ h left"},
        // Empty files: no byte moves, the files do.
        {"a quarter of 100,000 empty files",
         seconds(4),
         {25'000, 100'000, 0, 0},
         "6250 files/s\n0:12 left"},
        {"tiny files", seconds(4), {30, 100, 30 * 100, 100 * 100}, "7.5 files/s\n0:09 left"},
        // The empty files went first: what they took says little of the large one, but the
        // time left counts the large one's data at the rate the work went so far.
        {"empty files before a large one",
         seconds(5),
         {999, 1000, 0, gigabyte},
         "200 files/s\n1:16 left"},
        {"large files led", seconds(4), {2, 4, 2 * gigabyte, 4 * gigabyte}, "500 MB/s\n0:04 left"},
    };
    for (const pace_case& c : cases) {
        EXPECT_EQ(pace_text(c.elapsed, c.run), c.expected) << c.what;
    }
}

// A run of empty files moves the bar with its files: half of them done, half the bar.
TEST_F(copy_progress_test, the_bar_moves_with_the_files_of_a_run_of_empty_files) {
    constexpr int empty_files = 400;
    for (int index = 0; index < empty_files; ++index) {
        write_file(source_ / ("z" + std::to_string(1000 + index) + ".txt"), "");
    }
    ASSERT_TRUE(form().file_From->Refresh());
    file_list& sources = *form().file_From;
    for (int index = 0; index < sources.ListCount(); ++index) {
        ASSERT_TRUE(sources.set_Selected(index, sources.List(index).front() == 'z'));
    }
    int shown_at_half = -1;
    const progress_watch watch([&](const copy_progress& progress) {
        if (progress.file_index == empty_files / 2) {
            // The line is drawn at most every progress_update_interval: the next report
            // after this pause draws it.
            std::this_thread::sleep_for(progress_update_interval + std::chrono::milliseconds(20));
        } else if (progress.file_index == empty_files / 2 + 2 && shown_at_half < 0) {
            shown_at_half = form().prg_Progress->shown_per_mille();
        }
    });
    QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    ASSERT_EQ(form().lbl_Status->Text(), "Copied 400 of 400 files.");
    // Drawn as the 200th file took its name.
    EXPECT_EQ(shown_at_half, 500);
}

} // namespace
} // namespace brimtag::testing
