// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_table.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimtag {
namespace {

// The slots the kernel has allocated in this process's descriptor table.
long table_slots() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("FDSize:", 0) == 0) {
            return std::stol(line.substr(7));
        }
    }
    return -1;
}

int open_descriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) {
        return -1;
    }
    int count = 0;
    while (::readdir(folder) != nullptr) {
        ++count;
    }
    ::closedir(folder);
    return count;
}

struct reservation {
    int count;
    rlim_t soft_limit; // 0: as it is
    bool answer;
    long slots_at_least;
    long slots_at_most; // 0: no bound
};

// Each reservation in a child of its own, whose table is as small as its open descriptors
// need, so that what the parent grew before does not count.
int reserved_in_child(const reservation& r) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (r.soft_limit != 0) {
            struct rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = r.soft_limit;
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                ::_exit(10);
            }
        }
        const int before = open_descriptors();
        if (table_slots() >= r.slots_at_least && r.answer) {
            ::_exit(11); // nothing left to show
        }
        if (reserve_descriptor_table(r.count) != r.answer) {
            ::_exit(1);
        }
        const long slots = table_slots();
        if (slots < r.slots_at_least || (r.slots_at_most != 0 && slots > r.slots_at_most)) {
            ::_exit(2);
        }
        ::_exit(open_descriptors() == before ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DescriptorTable, IsGrownAtOnceToTheRunsSizeWithinTheLimitAndKeepsNothingOpen) {
    const reservation cases[] = {
        {3000, 0, true, 3000, 0},    // the table of a run of 3000 copies in flight
        {3000, 512, true, 512, 512}, // never beyond the soft limit
        {0, 0, false, 0, 0},         // nothing asked
    };
    for (const reservation& r : cases) {
        SCOPED_TRACE("count " + std::to_string(r.count) + ", soft limit " +
                     std::to_string(r.soft_limit));
        EXPECT_EQ(reserved_in_child(r), 0);
    }
}

} // namespace
} // namespace brimtag
