// SPDX-License-Identifier: GPL-3.0-or-later
// A profile file whose last line ends in a lone CR (a CR LF cut short): an entry or a
// section written after it must start a line of its own, or the value written is lost.

#include "settings/profile_file.h"
#include "tests/support/test_support.h"

#include <array>
#include <gtest/gtest.h>

namespace brimtag::testing {
namespace {

std::string read_value(const std::string& section, const std::string& key,
                       const std::string& path) {
    std::array<char, 255> buffer{};
    get_private_profile_string(section, key, "", buffer, path);
    return buffer.data();
}

TEST(ProfileLastLine, WritesAfterALastLineWithoutALineEndReadBack) {
    struct row {
        const char* content;
        const char* section; // where the value is written
    };
    const row rows[] = {
        {"[BrimTag]\nAddText_Figure=3\r", "BrimTag"},   // entry added to the last section
        {"[BrimTag]\nAddText_Figure=3\r", "Other"},     // a new section after it
        {"[BrimTag]\r\nAddText_Figure=3", "BrimTag"},   // no line end at all
        {"[BrimTag]\r\nAddText_Figure=3\r\n", "Other"}, // a whole last line
    };
    temp_folder home;
    isolate_environment(home);
    const std::string path = home / "profile.ini";
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(std::string(r.content)) + " into " + r.section);
        write_file(path, r.content);
        ASSERT_TRUE(write_private_profile_string(r.section, "Path_To", "/to", path));
        EXPECT_EQ(read_value(r.section, "Path_To", path), "/to");
        EXPECT_EQ(read_value("BrimTag", "AddText_Figure", path), "3");
    }
}

} // namespace
} // namespace brimtag::testing
