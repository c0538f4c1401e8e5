// SPDX-License-Identifier: GPL-3.0-or-later
// A batch into a target folder on a tiny file system of its own (root only): a file that
// does not fit fails with both lines and leaves nothing behind, and the files after it
// that fit are still copied.

#include "tests/engine/engine_fixture_mount.h"
#include "tests/faults/faults_fixture.h"

#include <filesystem>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

class FullDisk : public faults_test, public ::testing::WithParamInterface<program_flavour> {};

INSTANTIATE_TEST_SUITE_P(Programs, FullDisk,
                         ::testing::Values(real_program(), hidden_name_program()), flavour_name);

TEST_P(FullDisk, FilesThatDoNotFitFailAndLeaveNothingWhileLaterOnesAreCopied) {
    if (!running_as_root()) {
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    }
    const std::string target = work("dst");
    fs::create_directories(target);
    tmpfs_mount tiny(target, 0, "size=256k");
    if (!tiny.mounted()) {
        GTEST_SKIP() << "running as root but cannot mount a tmpfs here";
    }
    const std::string small = work("src/a.txt");
    const std::string big = work("src/big.bin");
    const std::string later = work("src/c.txt");
    write_file(small, std::string(1000, 'a'));
    write_file(big, std::string(std::size_t{1} << 20, 'b'));
    write_file(later, std::string(2000, 'c'));

    const batch_run run = run_batch({"-f1", "-p" + target, small, big, later}, GetParam().path);
    EXPECT_TRUE(run.exited_with(1)) << describe_status(run.status) << run.errors;
    EXPECT_EQ(run.output, "Error\nERROR can't FileCopy\ncan't Copy [" + big + "]\n");
    EXPECT_NE(run.errors.find(": cannot copy '" + big + "': No space left on device\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(": 2 copied into '" + target + "', 1 not copied\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(folder_listing(target), "a0.txt c0.txt");
    EXPECT_EQ(read_file(target + "/a0.txt"), read_file(small));
    EXPECT_EQ(read_file(target + "/c0.txt"), read_file(later));
}

} // namespace
} // namespace brimtag::testing
