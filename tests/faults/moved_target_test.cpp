// SPDX-License-Identifier: GPL-3.0-or-later
// A batch whose target folder is swapped for a symlink to another folder in the middle of
// the run: the later copies go where the path leads now, the change is said once as it
// happens, and the summary counts the copies of each folder.

#include "tests/faults/faults_fixture.h"

#include <cstdio> // renameat2
#include <fcntl.h>
#include <filesystem>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int source_count = 2000;

using MovedTarget = faults_test;

TEST_F(MovedTarget, TheChangeIsSaidOnceAndTheSummaryCountsEachFolder) {
    const std::string target = work("T");
    const std::string other = work("T2");
    const std::string moved = work("T.new");
    fs::create_directories(target);
    fs::create_directories(other);
    running_program running = start(many_sources_into(target, source_count));
    bool ended = false;
    while (!ended && named_entries_in(target) < 100) {
        ended = running.wait_for(milliseconds(1)).has_value();
    }
    ASSERT_FALSE(ended) << "the run ended before its folder could be swapped";
    // In one step: the path becomes a symlink to the other folder, the folder moves away.
    fs::create_directory_symlink(other, moved);
    ASSERT_EQ(::renameat2(AT_FDCWD, moved.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE), 0);
    const batch_run run = collect(running, std::chrono::seconds(120));
    ASSERT_TRUE(run.exited_with(0)) << run.output << run.errors;

    const std::size_t before = named_entries_in(moved);
    const std::size_t after = named_entries_in(other);
    EXPECT_EQ(before + after, static_cast<std::size_t>(source_count));
    EXPECT_GT(after, 0u);
    const std::string change = "brimtag: '" + target + "' leads to another folder now, '" + other +
                               "'; the copies from here on go there\n";
    const std::size_t at = run.errors.find(change);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(change, at + 1), std::string::npos) << "said twice";
    EXPECT_NE(run.errors.find("brimtag: 2000 copied, 0 not copied: " + std::to_string(before) +
                              " into '" + moved + "', " + std::to_string(after) + " into '" +
                              other + "'\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output, "BrimTag done...\n");
}

} // namespace
} // namespace brimtag::testing
