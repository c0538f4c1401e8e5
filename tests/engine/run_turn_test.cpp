// SPDX-License-Identifier: GPL-3.0-or-later
// Copy_OneFile at a turn of the test's own: what it does with a copy handed over as written
// ahead, and with a turn that frees space.

#include "engine/copy_one_file.h"
#include "engine/copy_scope.h"
#include "engine/error_lines.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"

#include <fcntl.h>
#include <filesystem>
#include <memory>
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
    std::string filler; // removed by out_of_space(); none: there is nothing to free
    std::vector<std::string> named_in;
    std::vector<int> closed;
    int out_of_space_asked = 0;

    std::optional<prepared_copy> take_prepared() override {
        std::optional<prepared_copy> taken = std::move(offer);
        offer.reset();
        return taken;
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
