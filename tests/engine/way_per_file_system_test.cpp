// SPDX-License-Identifier: GPL-3.0-or-later
// The way a run takes into a folder on each kind of file system (root only: each gets a
// file system of its own): the strongest the run allows, which is also the fastest crash-safe
// way on each of them as the run makes its copies (engine/copy_way_choice.h), and the copies
// it makes.

#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"

#include "engine/copy_options.h"
#include "engine/copy_scope.h"
#include "engine/overlap_stats.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

class way_watch final : public copy_observer {
public:
    explicit way_watch(std::optional<copy_way> strongest) : scope_(this, nullptr, strongest) {}
    void way_chosen(const std::string&, copy_way way) override { chosen.push_back(way); }
    std::vector<copy_way> chosen;

private:
    copy_scope scope_;
};

class WayPerFileSystem : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // xfs takes 300 MiB at least; the image is sparse.
        mount_ = std::make_unique<file_system_mount>(disk(), GetParam(), 320);
        if (!mount_->mounted()) {
            GTEST_SKIP() << mount_->skip_reason();
        }
        va_str_Path_To = disk() + "/to";
        fs::create_directory(va_str_Path_To);
    }
    void TearDown() override {
        mount_.reset();
        EngineTest::TearDown();
    }
    std::string disk() const { return work_ / "disk"; }

    std::unique_ptr<file_system_mount> mount_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, WayPerFileSystem,
                         ::testing::Values("ext4", "xfs", "btrfs", "tmpfs"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_P(WayPerFileSystem, ARunTakesTheStrongestWayAllowedAndCopiesByIt) {
    const std::string a = make_source("a.txt", "alpha");
    const std::string b = make_source("b.txt", "beta");
    // The way allowed at most, and the way the run then takes: every way works here.
    struct row {
        std::optional<copy_way> strongest;
        copy_way expected;
    };
    const std::vector<row> rows{
        {std::nullopt, copy_way::unnamed_file},
        {copy_way::hidden_rename, copy_way::hidden_rename},
        {copy_way::hidden_link, copy_way::hidden_link},
        {copy_way::in_place, copy_way::in_place},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.strongest ? copy_way_name(*r.strongest) : "every way allowed");
        fs::remove_all(va_str_Path_To);
        fs::create_directory(va_str_Path_To);
        va_var_FileList.reset_to_one_empty();
        for (const std::string& path : {a, b, a}) {
            va_var_FileList.append(path);
        }
        way_watch watch(r.strongest);
        EXPECT_TRUE(Copy_FileList());
        EXPECT_TRUE(error_lines().empty());
        EXPECT_EQ(watch.chosen, std::vector<copy_way>{r.expected});
        // Nothing hidden is left behind, whichever way.
        EXPECT_EQ(folder_listing(va_str_Path_To), "a0.txt a1.txt b0.txt");
        EXPECT_EQ(read_file(va_str_Path_To + "/a1.txt"), "alpha");
        EXPECT_EQ(read_file(va_str_Path_To + "/b0.txt"), "beta");
    }
}

// The default worker count follows the file system: narrowed where a second worker costs
// more than it saves (xfs, btrfs), widened where a durable run's workers are what it waits
// for (ext4); a count a scope gives is kept everywhere.
TEST_P(WayPerFileSystem, TheDefaultWorkersFollowTheFileSystem) {
    const std::string kind = GetParam();
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const bool from_environment = std::getenv("BRIMTAG_COPY_WORKERS") != nullptr;
    const auto expected_default = [&](bool durable) {
        const int workers = default_copy_workers();
        if (from_environment || workers <= 0) {
            return workers; // a count given there is kept too
        }
        if (kind == "xfs" || kind == "btrfs") {
            return 1;
        }
        return kind == "ext4" && durable ? std::max(workers, std::min(cores - 1, 4)) : workers;
    };
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back(make_source("w" + std::to_string(i) + ".txt", "worker"));
    }
    for (const bool durable : {false, true}) {
        for (const std::optional<int> given : {std::optional<int>(), std::optional<int>(2)}) {
            SCOPED_TRACE(std::string(durable ? "durable, " : "no flush, ") +
                         (given ? "two workers given" : "the default workers"));
            fs::remove_all(va_str_Path_To);
            fs::create_directory(va_str_Path_To);
            va_var_FileList.reset_to_one_empty();
            for (const std::string& path : paths) {
                va_var_FileList.append(path);
            }
            overlap_stats stats;
            copy_scope_settings settings;
            settings.workers = given;
            settings.durable = durable;
            settings.stats = &stats;
            {
                const copy_scope scope(settings);
                EXPECT_TRUE(Copy_FileList());
            }
            EXPECT_TRUE(error_lines().empty());
            EXPECT_EQ(stats.workers, given ? *given : expected_default(durable));
            EXPECT_EQ(read_file(va_str_Path_To + "/w190.txt"), "worker");
        }
    }
}

// On each of these file systems the watch sees every change: the names a worker found taken
// ahead are taken without a try, and the copies get the names they get one by one.
TEST_P(WayPerFileSystem, NamesFoundTakenAheadAreNotTried) {
    va_num_AddText_Figure = 1;
    va_var_FileList.reset_to_one_empty();
    for (int i = 0; i < 20; ++i) {
        const std::string base = "k" + std::to_string(i) + "_";
        va_var_FileList.append(make_source(base + ".txt", base));
        for (int n = 0; n < 3; ++n) {
            write_file(va_str_Path_To + "/" + base + std::to_string(n) + ".txt", "taken");
        }
    }
    overlap_stats stats;
    copy_scope_settings settings;
    settings.workers = 2;
    settings.durable = false;
    settings.stats = &stats;
    {
        const copy_scope scope(settings);
        EXPECT_TRUE(Copy_FileList());
    }
    EXPECT_TRUE(error_lines().empty());
    EXPECT_EQ(stats.names_known_taken, 20 * 3);
    for (int i = 0; i < 20; ++i) {
        const std::string base = "k" + std::to_string(i) + "_";
        EXPECT_EQ(read_file(va_str_Path_To + "/" + base + "3.txt"), base);
    }
}

} // namespace
} // namespace brimtag::testing
