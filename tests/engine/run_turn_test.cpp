// SPDX-License-Identifier: GPL-3.0-or-later
// Copy_OneFile at a turn of the test's own: what it does with a copy handed over as written
// ahead, with names found taken ahead, and with a turn that frees space.

#include "engine/copy_one_file.h"
#include "engine/copy_scope.h"
#include "engine/error_lines.h"
#include "engine/hidden_names.h"
#include "engine/name_search.h"
#include "engine/taken_names.h"
#include "platform/unique_fd.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

// A turn that hands over what the test put in `offer`, frees space by removing `filler`
// when it is asked to, and records what the copy tells it.
class test_turn final : public run_turn {
public:
    std::optional<prepared_copy> offer;
    std::string filler;                 // removed by out_of_space(); none: there is nothing to free
    known_taken_names* known = nullptr; // the names found taken ahead, if any
    std::vector<std::string> named_in;
    std::vector<int> closed;
    int out_of_space_asked = 0;

    std::optional<prepared_copy> take_prepared() override {
        std::optional<prepared_copy> taken = std::move(offer);
        offer.reset();
        return taken;
    }
    bool known_taken(const target_folder& folder, const std::string& name) override {
        return known != nullptr && known->known_taken(folder, name);
    }
    void named(const target_folder& folder) override { named_in.push_back(folder.path()); }
    bool out_of_space() override {
        ++out_of_space_asked;
        return !filler.empty() && ::unlink(filler.c_str()) == 0;
    }
    void close_prepared(int fd) override {
        closed.push_back(fd);
        ::close(fd);
    }
};

class CopyOneFileTurn : public EngineTest {
protected:
    // A copy of the source as it is now, written ahead into an unnamed file of `folder`.
    prepared_copy write_ahead(const std::string& source, const std::string& folder) {
        auto held = std::make_shared<overlap_folder>();
        held->fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        held->path = folder;
        struct stat info {};
        EXPECT_EQ(::fstat(held->fd, &info), 0);
        held->device = info.st_dev;
        held->inode = info.st_ino;
        folder_fds_.push_back(held->fd);
        prepared_copy copy;
        copy.index = 1;
        copy.source = source;
        copy.folder = held;
        std::error_code error;
        copy.answer = write_unnamed_copy(source, held->fd, 1 << 20, false, copy.made, error);
        EXPECT_EQ(copy.answer, unnamed_answer::made) << error.message();
        return copy;
    }

    void TearDown() override {
        for (const int fd : folder_fds_) {
            ::close(fd);
        }
        EngineTest::TearDown();
    }

    std::string other() const { return work_ / "other"; }

private:
    std::vector<int> folder_fds_;
};

TEST_F(CopyOneFileTurn, APreparedCopyIsTakenOverOnlyInItsFolderOnTheUnnamedWay) {
    struct row {
        const char* what;
        bool written_in_other_folder;
        copy_way strongest;
        bool taken_over;
    };
    const row rows[] = {
        {"its folder, unnamed way", false, copy_way::unnamed_file, true},
        {"another folder", true, copy_way::unnamed_file, false},
        {"a hidden name's way", false, copy_way::hidden_rename, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(to());
        fs::create_directories(to());
        fs::create_directories(other());
        const std::string path = make_source("a.txt", "written ahead");
        test_turn turn;
        turn.offer = write_ahead(path, r.written_in_other_folder ? other() : to());
        const int prepared_fd = turn.offer->made.fd;
        // The data written ahead is what a copy that takes it over bears.
        write_file(path, "at its turn");
        copy_scope_settings settings;
        settings.strongest_way = r.strongest;
        const copy_scope scope(settings);
        EXPECT_TRUE(Copy_OneFile(path, turn));
        EXPECT_EQ(read_file(target("a0.txt")), r.taken_over ? "written ahead" : "at its turn");
        EXPECT_EQ(folder_listing(to()), "a0.txt");
        EXPECT_EQ(turn.named_in, std::vector<std::string>{to()});
        // Taken over or not, the prepared file goes back to the turn, once.
        EXPECT_EQ(turn.closed, std::vector<int>{prepared_fd});
        EXPECT_EQ(turn.out_of_space_asked, 0);
        EXPECT_TRUE(error_lines().empty());
    }
}

// Names a look-up ahead found taken are counted as taken without a try only while nothing
// was freed in the folder since, and only in the folder it was made in and for the names
// it was made for: otherwise each name is tried, and the copy gets the name it gets one by
// one.
TEST_F(CopyOneFileTurn, NamesFoundTakenAheadAreSkippedOnlyWhileTheyStillAre) {
    // The look-ups need a file system whose changes the watch sees: a tmpfs of its own where
    // the temporary folder has none.
    std::vector<std::unique_ptr<tmpfs_mount>> own;
    for (const std::string& folder : {to(), other()}) {
        fs::create_directories(folder);
        const unique_fd held(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!names_freed_watch::of_folder(held.get())) {
            own.push_back(std::make_unique<tmpfs_mount>(folder, 0, "size=1m"));
            if (!own.back()->mounted()) {
                GTEST_SKIP() << "the temporary folder's file system has no watch, and no "
                                "tmpfs can be mounted (root only)";
            }
        }
    }
    struct row {
        const char* what;
        bool looked_up_in_other; // whose a0 to a5 are taken, where a0 to a3 are taken here
        std::function<void()> after_look_up;
        const char* expected;
        int skipped;
    };
    const row rows[] = {
        {"nothing freed since", false, nullptr, "a4.txt", 4},
        {"a taken name removed since", false, [this] { fs::remove(target("a1.txt")); }, "a1.txt",
         0},
        {"a taken name removed after more of the run's own hidden names came and went than "
         "one read of the watch holds",
         false,
         [this] {
             for (int n = 0; n < 100; ++n) {
                 const std::string hidden = target(hidden_temp_name());
                 write_file(hidden, "");
                 fs::remove(hidden);
             }
             fs::remove(target("a1.txt"));
         },
         "a1.txt", 0},
        {"a taken name moved away since", false,
         [this] { fs::rename(target("a2.txt"), target("moved")); }, "a2.txt", 0},
        {"looked up in another folder", true, nullptr, "a4.txt", 0},
        {"a front text switched on since", false,
         [] {
             va_bln_Use_Front = true;
             va_str_AddText_Front = "x";
         },
         "ax0.txt", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_program_state();
        Init_Tables();
        va_str_Path_To = to();
        va_num_AddText_Figure = 1;
        for (const std::string& folder : {to(), other()}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                fs::remove_all(entry.path());
            }
        }
        for (int n = 0; n < 6; ++n) {
            if (n < 4) {
                write_file(target("a" + std::to_string(n) + ".txt"), "taken");
            }
            write_file(other() + "/a" + std::to_string(n) + ".txt", "taken");
        }
        const std::string path = make_source("a.txt", "the copy");
        // The look-up of a worker, as the options stand now.
        const std::string looked_in = r.looked_up_in_other ? other() : to();
        const unique_fd held(::open(looked_in.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat identity {};
        ASSERT_EQ(::fstat(held.get(), &identity), 0);
        const std::shared_ptr<names_freed_watch> watch = names_freed_watch::of_folder(held.get());
        ASSERT_TRUE(watch);
        const copy_options options = current_copy_options();
        const name_recipe recipe{options.naming, options.figure,
                                 *counter_symbols(options.naming.type, [] {})};
        known_taken_names known;
        known.hold(look_up_taken_names(path, recipe, held.get(), *watch), watch, identity.st_dev,
                   identity.st_ino);
        if (r.after_look_up) {
            r.after_look_up();
        }
        test_turn turn;
        turn.offer = write_ahead(path, to());
        turn.known = &known;
        EXPECT_TRUE(Copy_OneFile(path, turn));
        EXPECT_EQ(read_file(target(r.expected)), "the copy");
        EXPECT_EQ(known.skipped(), r.skipped);
        EXPECT_TRUE(error_lines().empty());
    }
}

TEST_F(CopyOneFileTurn, ACopyShortOfSpaceTriesAgainOnlyWhenTheTurnFreedSome) {
    if (!running_as_root()) {
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    }
    for (const bool frees : {true, false}) {
        SCOPED_TRACE(frees ? "the turn frees space" : "nothing to free");
        tmpfs_mount tiny(to(), 0, "size=256k");
        if (!tiny.mounted()) {
            GTEST_SKIP() << "running as root but cannot mount a tmpfs";
        }
        reset_program_state();
        Init_Tables();
        va_str_Path_To = to();
        // What the filler takes leaves too little for the source.
        write_file(target("filler"), std::string(160 << 10, 'f'));
        const std::string path = make_source("b.bin", std::string(128 << 10, 'b'));
        test_turn turn;
        if (frees) {
            turn.filler = target("filler");
        }
        EXPECT_EQ(Copy_OneFile(path, turn), frees);
        EXPECT_EQ(turn.out_of_space_asked, 1);
        if (frees) {
            EXPECT_EQ(read_file(target("b0.bin")), std::string(128 << 10, 'b'));
            EXPECT_EQ(turn.named_in, std::vector<std::string>{to()});
            EXPECT_TRUE(error_lines().empty());
        } else {
            EXPECT_EQ(folder_listing(to()), "filler");
            EXPECT_TRUE(turn.named_in.empty());
            EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
        }
    }
}

} // namespace
} // namespace brimtag::testing
