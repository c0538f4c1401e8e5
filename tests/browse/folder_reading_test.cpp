// SPDX-License-Identifier: GPL-3.0-or-later
// Reading folders without a window: folder texts made plain, subfolders in letter order,
// and the files a file list shows, read a few entries at a time.

#include "browse/file_reading.h"
#include "browse/folder_reading.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// A folder text is made plain by cutting it at the slashes: in "/home/./ann/../bob//" the "."
// goes, ".." takes "ann" away and the closing slashes vanish, leaving "/home/bob". Going up from
// the root stays at the root. A text that does not begin with a slash has no plain form.
TEST(folder_texts, are_made_plain_or_refused) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/", "/"},   {"/home/ann/", "/home/ann"}, {"/home/./ann/../bob//", "/home/bob"},
        {"/..", "/"}, {"home/ann", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(plain_folder(text), plain) << text;
    }
}

// Each test gets a fixture object of its own and with it a new temporary folder.
class reading : public ::testing::Test {
protected:
    testing::temp_folder files_;
};

TEST_F(reading, subfolders_leave_out_hidden_ones_and_files_and_follow_symlinks) {
    for (const char* name : {"b", "A", ".hidden", "c"}) {
        ASSERT_EQ(::mkdir((files_ / name).c_str(), 0700), 0);
    }
    testing::write_file(files_ / "file", "x");
    // The relative target "c" is resolved from the folder that holds the link, so this link leads
    // to the subfolder made above.
    ASSERT_EQ(::symlink("c", (files_ / "link").c_str()), 0);
    EXPECT_EQ(read_subfolders(files_.str()), (std::vector<std::string>{"A", "b", "c", "link"}));
    // No value, as opposed to an empty list, tells a folder that cannot be read from one without
    // subfolders.
    EXPECT_EQ(read_subfolders(files_ / "missing"), std::nullopt);
}

TEST_F(reading, files_come_in_batches_through_the_pattern_and_the_flags) {
    for (const char* name : {"a.txt", "b.jpg", ".c.txt", "d.txt"}) {
        testing::write_file(files_ / name, "x");
    }
    ASSERT_EQ(::mkdir((files_ / "e.txt").c_str(), 0700), 0);
    // The folder and the fifo both fit "*.txt", so what keeps them out is their kind and not their
    // name.
    ASSERT_EQ(::mkfifo((files_ / "f.txt").c_str(), 0600), 0);
    file_reading files(files_.str(), "*.txt", attribute_filter{});
    ASSERT_TRUE(files.is_open());
    std::vector<std::string> names;
    int batches = 0;
    // Names are added to the vector from batch to batch. The limit of two counts the entries
    // looked at and not the names accepted, so a batch may add nothing and still return true.
    while (files.read_some(2, names)) {
        ++batches;
    }
    // Seven entries with "." and "..", two at a time.
    EXPECT_EQ(batches, 4);
    // A folder is read in no promised order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "d.txt"}));
}

TEST_F(reading, a_folder_that_cannot_be_opened_reads_as_empty) {
    file_reading files(files_ / "missing", "*.*", attribute_filter{});
    EXPECT_FALSE(files.is_open());
    std::vector<std::string> names;
    // The first call already returns false, so a reading loop ends by itself on a folder that did
    // not open.
    EXPECT_FALSE(files.read_some(10, names));
    EXPECT_TRUE(names.empty());
}

} // namespace
} // namespace brimtag
