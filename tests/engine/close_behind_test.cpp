// SPDX-License-Identifier: GPL-3.0-or-later
// A cancelled copy's file is closed behind the copy, on a thread of its own. The write end
// of a pipe stands for the file: its reader sees the end of the data exactly when the last
// descriptor of the write end is closed, so the test waits on the close itself; the poll's
// limit only turns a close that never comes into a failure instead of a hang.

#include "engine/close_behind.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <vector>

namespace brimtag {
namespace {

TEST(CloseBehind, EveryDescriptorHandedOverIsClosed) {
    std::vector<std::array<int, 2>> pipes(3);
    for (auto& ends : pipes) {
        ASSERT_EQ(::pipe(ends.data()), 0);
    }
    for (const auto& ends : pipes) {
        close_behind(ends[1]);
    }
    for (const auto& ends : pipes) {
        pollfd reader{ends[0], POLLIN, 0};
        ASSERT_EQ(::poll(&reader, 1, 30'000), 1) << "the write end is still open";
        char byte = 0;
        EXPECT_EQ(::read(ends[0], &byte, 1), 0);
        ::close(ends[0]);
    }
}

} // namespace
} // namespace brimtag
