// SPDX-License-Identifier: GPL-3.0-or-later
// Sources with holes are copied with their holes: the copy reads the same and takes no
// more space than the source (plus a block per data range where blocks fall differently).

#include "tests/engine/engine_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

constexpr off_t mib = off_t{1} << 20;

struct data_range {
    off_t at;
    std::size_t size;
};

// A file of `size` bytes with data only in the ranges given; the rest is never written.
void write_sparse(const std::string& path, off_t size, const std::vector<data_range>& ranges) {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    for (const data_range& range : ranges) {
        const std::string data(range.size, static_cast<char>('a' + range.at % 26));
        ASSERT_EQ(::pwrite(fd, data.data(), data.size(), range.at),
                  static_cast<ssize_t>(data.size()));
    }
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

struct stat stat_of(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

using SparseCopy = EngineTest;

TEST_F(SparseCopy, HolesStayHolesWhereverTheyAre) {
    struct row {
        const char* what;
        off_t size;
        std::vector<data_range> ranges;
    };
    const std::vector<row> rows{
        {"a hole at the start", 8 * mib, {{7 * mib, 4096}}},
        {"a hole at the end", 8 * mib, {{0, 4096}}},
        {"a hole in the middle", 8 * mib, {{0, 4096}, {8 * mib - 4096, 4096}}},
        {"nothing but a hole", 8 * mib, {}},
        {"many ranges, one past a piece",
         9 * mib,
         {{0, 100}, {3 * mib + 5, 70000}, {5 * mib, 3 * mib}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove_all(to());
        std::filesystem::create_directory(to());
        const std::string path = source("s.img");
        write_sparse(path, r.size, r.ranges);
        const struct stat source_info = stat_of(path);
        if (source_info.st_blocks * 512 >= r.size) {
            GTEST_SKIP() << "this file system keeps no holes";
        }
        ASSERT_TRUE(Copy_OneFile(path));
        const std::string copy = target("s0.img");
        EXPECT_TRUE(read_file(copy) == read_file(path));
        const struct stat copy_info = stat_of(copy);
        EXPECT_EQ(copy_info.st_size, r.size);
        const blkcnt_t one_block = copy_info.st_blksize / 512;
        EXPECT_LE(copy_info.st_blocks,
                  source_info.st_blocks + one_block * static_cast<blkcnt_t>(r.ranges.size()))
            << "the copy filled holes";
    }
}

} // namespace
} // namespace brimtag::testing
