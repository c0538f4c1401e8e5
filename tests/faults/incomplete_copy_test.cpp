// SPDX-License-Identifier: GPL-3.0-or-later
// A run of the in-place way killed in the middle of a big file: the partial copy stays
// under its composed name, but the journal named it before its first byte, so a later run
// into the folder tells it, and the undo of the stopped run removes it with the rest.

#include "tests/faults/faults_fixture.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr std::size_t block_size = std::size_t{1} << 20;
constexpr std::size_t block_count = 512; // 512 MiB: long enough to be caught half-way

void write_big_source(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<char> block(block_size, 'x');
    for (std::size_t n = 0; n < block_count; ++n) {
        std::snprintf(block.data(), 32, "block %zu", n);
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ::close(fd);
}

std::uintmax_t size_or_zero(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

using IncompleteCopy = faults_test;

TEST_F(IncompleteCopy, IsToldByALaterRunAndTakenBackByTheUndo) {
    const std::string target = work("dst");
    fs::create_directories(target);
    fs::create_directories(work("src"));
    write_file(work("src/small.txt"), "small");
    write_big_source(work("src/big.bin"));
    const std::string partial = target + "/big0.bin";
    {
        running_program running = start({"-p" + target, work("src/small.txt"), work("src/big.bin")},
                                        in_place_program().path);
        ASSERT_TRUE(running.started());
        bool ended = false;
        while (!ended && size_or_zero(partial) == 0) {
            ended = running.wait_for(milliseconds(1)).has_value();
        }
        running.signal(SIGKILL);
        ASSERT_TRUE(running.wait_for(std::chrono::seconds(30)));
        ASSERT_FALSE(ended) << "the run ended before it could be killed";
    }
    ASSERT_LT(size_or_zero(partial), block_size * block_count) << "the copy was whole already";
    const std::string told =
        "brimtag: '" + partial + "' may be incomplete: the run that wrote it was stopped\n";

    const batch_run later = run_batch({"-p" + target, work("src/small.txt")});
    EXPECT_TRUE(later.exited_with(0)) << later.output << later.errors;
    EXPECT_NE(later.errors.find(told), std::string::npos) << later.errors;
    EXPECT_EQ(folder_listing(target), "big0.bin small0.txt small1.txt");

    // The later run first, then the stopped one, partial copy and all.
    EXPECT_TRUE(run_batch({"--undo"}).exited_with(0));
    const batch_run undo = run_batch({"--undo"});
    EXPECT_TRUE(undo.exited_with(0)) << undo.output << undo.errors;
    EXPECT_EQ(undo.output, "BrimTag undo done: 2 removed, 0 kept\nremoved '" + partial +
                               "': may be incomplete: the run that wrote it was stopped\n");
    EXPECT_EQ(folder_listing(target), "");
    EXPECT_EQ(run_batch({"-p" + target, work("src/small.txt")}).errors.find("may be incomplete"),
              std::string::npos);
}

} // namespace
} // namespace brimtag::testing
