// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/error_lines.h"
#include "platform/signal_cleanup.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

// Every copy runs every way: with an unnamed temporary file, with the hidden temporary
// name (renamed or linked) that file systems without unnamed files get, and in place.
class SafeCopy : public EngineTest, public ::testing::WithParamInterface<copy_way> {
protected:
    // The copy_scope is set up once here, so every Copy_OneFile or Copy_FileList call in a test
    // runs under the way the parameter names and reports its temporary files to cleanup_.
    void SetUp() override {
        EngineTest::SetUp();
        way_.emplace(nullptr, &cleanup_, GetParam());
    }
    static bool unnamed() { return GetParam() == copy_way::unnamed_file; }
    static bool in_place() { return GetParam() == copy_way::in_place; }
    // The scope ends before the fixture's own teardown, the reverse of the order in SetUp().
    void TearDown() override {
        way_.reset();
        EngineTest::TearDown();
    }

    // Declared before way_, which keeps its address: members are destroyed in reverse order, so
    // this outlives the scope even if TearDown() never resets it.
    signal_cleanup cleanup_;
    std::optional<copy_scope> way_;
};

// Gives each instance a readable suffix. GoogleTest accepts only letters, digits and underscores
// there, so a way added to the list below without a case here would get "?" and be refused as a
// test name.
std::string way_test_name(const ::testing::TestParamInfo<copy_way>& info) {
    switch (info.param) {
    case copy_way::unnamed_file:
        return "Unnamed";
    case copy_way::hidden_rename:
        return "HiddenName";
    case copy_way::hidden_link:
        return "HiddenLink";
    case copy_way::in_place:
        return "InPlace";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeCopy,
                         ::testing::Values(copy_way::unnamed_file, copy_way::hidden_rename,
                                           copy_way::hidden_link, copy_way::in_place),
                         way_test_name);

// Called with the folder and the name a copy is about to take. Taking r0.txt at that point makes
// the copy's own attempt collide; r1.txt is left alone, so the copy must end up there. The
// existence check keeps a repeated call from rewriting the file.
void racer(const std::string& folder, const std::string& name) {
    if (!entry_exists(folder + "/" + name) && name == "r0.txt") {
        write_file(folder + "/" + name, "racer");
    }
}

TEST_P(SafeCopy, CopiesWithoutReplacingAndLeavesNothingElse) {
    const std::string path = make_source("r.txt", "mine");
    ::chmod(path.c_str(), 0640);
    const name_watch watch(&racer);
    EXPECT_TRUE(Copy_OneFile(path));
    EXPECT_EQ(read_file(target("r0.txt")), "racer");
    EXPECT_EQ(read_file(target("r1.txt")), "mine");
    EXPECT_EQ(folder_listing(to()), "r0.txt r1.txt");
    struct stat copy {};
    ASSERT_EQ(::stat(target("r1.txt").c_str(), &copy), 0);
    // The source was set to 0640, so the finished copy must bear those bits, whatever stricter
    // mode it had while being written.
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
}

// What the target folder holds while the data is being written.
std::string listing_during_copy;
mode_t temporary_mode = 0;
std::string watched;

// Runs at each progress report, so the last report's listing is the one the test sees. With one
// entry in the folder, temporary_mode is that entry's mode; with none it keeps the value it had.
// lstat looks at the entry itself, not at what a link points to.
void look_into_the_folder(const copy_progress&) {
    listing_during_copy = folder_listing(watched);
    for (const auto& entry : fs::directory_iterator(watched)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) == 0) {
            temporary_mode = info.st_mode & 07777;
        }
    }
}

TEST_P(SafeCopy, NothingBearsTheNameBeforeTheDataIsComplete) {
    const std::string path = make_source("d.txt", "data");
    ::chmod(path.c_str(), 0644);
    watched = to();
    // A value no listing gives: if no progress report came, the unnamed case would otherwise pass
    // on an empty string.
    listing_during_copy = "?";
    temporary_mode = 0;
    const progress_watch watch(&look_into_the_folder);
    EXPECT_TRUE(Copy_OneFile(path));
    if (unnamed()) {
        EXPECT_EQ(listing_during_copy, "");
    } else if (in_place()) {
        // The weakest way writes under the name itself, private while it is written.
        EXPECT_EQ(listing_during_copy, "d0.txt");
        // The source is 0644, so a file created with its mode straight away would give 0644 & 077
        // = 044 and fail here.
        EXPECT_EQ(temporary_mode & 077, 0u) << "others could open the copy early";
    } else {
        // rfind with position 0 matches only at the very start, so this asks whether the listing
        // begins with the hidden prefix.
        EXPECT_EQ(listing_during_copy.rfind(".brimtag-", 0), 0u) << listing_during_copy;
        EXPECT_EQ(temporary_mode & 077, 0u) << "others could open the copy early";
    }
    EXPECT_EQ(folder_listing(to()), "d0.txt");
}

TEST_P(SafeCopy, AFailedReadLeavesNoTemporaryFile) {
    // This file can be opened, but reading it from offset 0 fails because nothing is mapped at
    // that address: the copy breaks after it has begun, not at the open.
    EXPECT_FALSE(Copy_OneFile("/proc/self/mem"));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
}

TEST_P(SafeCopy, AFullFileSystemLeavesNoTemporaryFile) {
    if (!running_as_root()) {
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    }
    tmpfs_mount tiny(to(), 0, "size=128k");
    if (!tiny.mounted()) {
        GTEST_SKIP() << "running as root but cannot mount a tmpfs";
    }
    // 1 MiB is eight times what the mount holds, so space runs out while the data is being
    // written.
    EXPECT_FALSE(Copy_OneFile(make_source("big.bin", std::string(1 << 20, 'b'))));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
}

TEST_P(SafeCopy, TheSignalCleanupRemovesTheTemporaryFile) {
    if (in_place()) {
        // There the copy bears its name while it is written: a signal then removes it.
        std::string seen = "?";
        // The name is removed while the copy still has the file open. Writing to an open file goes
        // on after its name is gone, so Copy_OneFile still returns true.
        const progress_watch watch([&](const copy_progress&) {
            cleanup_.remove_all();
            seen = folder_listing(to());
        });
        EXPECT_TRUE(Copy_OneFile(make_source("s.txt")));
        EXPECT_EQ(seen, "");
        return;
    }
    // A signal arriving at the worst moment: the data is complete, the name not yet taken.
    const name_watch watch(
        [this](const std::string&, const std::string&) { cleanup_.remove_all(); });
    const bool copied = Copy_OneFile(make_source("s.txt"));
    // With a hidden name, the cleanup has removed the very entry that was to be renamed or linked,
    // so taking the name fails. An unnamed file has no entry to remove.
    if (unnamed()) {
        EXPECT_TRUE(copied) << "an unnamed file needs no cleanup and goes on";
        EXPECT_EQ(folder_listing(to()), "s0.txt");
    } else {
        EXPECT_FALSE(copied);
        EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
        EXPECT_EQ(folder_listing(to()), "");
    }
}

// Cancel pressed while a large file is being written: the copy stops at the next piece,
// takes no name and leaves nothing behind, whatever the way; only the file's own line
// tells of it, with the cause. A sparse source stops the same way between its pieces, and
// a copy that writes behind for the disk stops as one that leaves the data to the cache.
TEST_P(SafeCopy, ACancelMidFileLeavesNothingAndSaysWhy) {
    struct row {
        const char* what;
        bool sparse;
        bool durable;
    };
    const std::size_t mib = std::size_t{1} << 20;
    for (const row& r : {row{"dense", false, true}, row{"sparse", true, true},
                         row{"dense, not durable", false, false}}) {
        SCOPED_TRACE(r.what);
        fs::remove_all(to());
        fs::create_directory(to());
        const std::string path = make_source("big.bin", std::string(5 * mib, 'b'));
        if (r.sparse) {
            // Growing the file from 5 to 16 MiB leaves the last 11 MiB unwritten.
            fs::resize_file(path, 16 * mib); // 5 MiB of data, then a hole
        }
        va_var_FileList.reset_to_one_empty();
        va_var_FileList.append(path);
        va_var_ErrorList.reset_to_one_empty();
        // Declared before the scope that is given its address, so it is still there when the scope
        // ends.
        std::atomic<bool> cancel{false};
        copy_scope_settings settings;
        settings.cancelled = &cancel;
        settings.durable = r.durable;
        const copy_scope cancelling(settings);
        std::uint64_t stopped_at = 0;
        std::uint64_t last_report = 0;
        // stopped_at is fixed by the first report with data, while last_report follows every one.
        // If the cancel comes at 1 MiB and another piece is still written, last_report moves to 2
        // MiB and the two differ.
        const progress_watch watch([&](const copy_progress& progress) {
            last_report = progress.bytes_done;
            if (progress.bytes_done > 0 && !cancel) {
                stopped_at = progress.bytes_done;
                cancel = true; // as the window's button does, between two pieces
            }
        });
        const outcome_watch outcome;
        // The run itself returns true although its only file was cancelled; the failure shows in
        // the error lines and the outcome.
        EXPECT_TRUE(Copy_FileList());
        EXPECT_GT(stopped_at, 0u) << "the copy was never under way";
        EXPECT_EQ(last_report, stopped_at) << "the copy went on after the cancel";
        EXPECT_EQ(folder_listing(to()), "");
        EXPECT_EQ(error_lines(), std::vector<std::string>{cant_copy_line(path)});
        EXPECT_TRUE(outcome.taken.empty());
        // An ASSERT, because the next line indexes the first failure.
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].why.cause, copy_cause::cancelled);
    }
}

TEST_P(SafeCopy, LongMultibyteAndNonUtf8NamesAreCopied) {
    struct row {
        const char* what;
        std::string source_name;
        std::string copy_name; // empty: no name can be made
    };
    std::string e_acute;
    // 125 characters of two bytes make 250; ".txt" brings that to 254 and the added figure to 255,
    // the longest name allowed. With ".txt2" the source already has 255 bytes, so one figure more
    // makes 256 and no copy can be named.
    for (int i = 0; i < 125; ++i) {
        e_acute += "\xc3\xa9";
    }
    const std::vector<row> rows{
        {"255 bytes of two-byte characters", e_acute + ".txt", e_acute + "0.txt"},
        {"bytes that are no UTF-8", "\xff\xfe-x.txt", "\xff\xfe-x0.txt"},
        {"one byte too many", e_acute + ".txt2", ""},
    };
    // One figure adds exactly one byte to the name, which the lengths above count on.
    va_num_AddText_Figure = 1;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        va_var_ErrorList.reset_to_one_empty();
        fs::remove_all(to());
        fs::create_directory(to());
        const std::string path = make_source(r.source_name, "named");
        EXPECT_EQ(Copy_OneFile(path), !r.copy_name.empty());
        if (r.copy_name.empty()) {
            EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
            EXPECT_EQ(folder_listing(to()), "");
        } else {
            EXPECT_EQ(r.copy_name.size() <= 255, true);
            EXPECT_EQ(read_file(target(r.copy_name)), "named");
            EXPECT_EQ(folder_listing(to()), r.copy_name);
        }
    }
}

TEST_P(SafeCopy, WhatRacersPutAtTheNameIsNeitherFollowedNorReplaced) {
    const std::string outside = work_ / "outside.txt";
    const std::string missing = work_ / "missing.txt";
    write_file(outside, "outside");
    // Each name is occupied just before the copy tries it, so the copy is pushed from r0 through
    // r2 and finds r3.txt free.
    const name_watch watch([&](const std::string& folder, const std::string& name) {
        const std::string at = folder + "/" + name;
        if (name == "r0.txt") {
            // Writing through this link would change outside.txt.
            fs::create_symlink(outside, at);
        } else if (name == "r1.txt") {
            // A dangling link looks free to a check that follows links, and creating a file
            // through it would make missing.txt.
            fs::create_symlink(missing, at);
        } else if (name == "r2.txt") {
            fs::create_directory(at);
        }
    });
    EXPECT_TRUE(Copy_OneFile(make_source("r.txt", "mine")));
    EXPECT_EQ(read_file(target("r3.txt")), "mine");
    EXPECT_EQ(read_file(outside), "outside");
    EXPECT_FALSE(entry_exists(missing)) << "the copy followed a planted symlink";
    // is_symlink does not follow the link, so these two lines show that the links themselves were
    // not replaced by a file.
    EXPECT_TRUE(fs::is_symlink(target("r0.txt")));
    EXPECT_TRUE(fs::is_symlink(target("r1.txt")));
    EXPECT_TRUE(fs::is_directory(target("r2.txt")));
    EXPECT_EQ(folder_listing(to()), "r0.txt r1.txt r2.txt r3.txt");
    EXPECT_TRUE(error_lines().empty());
}

} // namespace
} // namespace brimtag::testing
