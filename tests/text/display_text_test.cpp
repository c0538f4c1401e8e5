// SPDX-License-Identifier: GPL-3.0-or-later
// The one escaped form in which paths are shown.

#include "text/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brimtag {
namespace {

TEST(DisplayText, ControlsBackslashesAndBrokenUtf8AreEscapedTheRestKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ann/holiday.jpg", "/home/ann/holiday.jpg"},
        {" spaced .txt ", " spaced .txt "},
        {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xb7", // é, 日本, a camera
         "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xb7"},
        {"fake]\nERROR can't FileCopy\ncan't Copy [fake2",
         "fake]\\nERROR can't FileCopy\\ncan't Copy [fake2"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"title\x1b]0;owned\x07.txt", "title\\x1b]0;owned\\x07.txt"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xc2\\x9b31m"},             // CSI, the C1 form of ESC [
        {"nbsp\xc2\xa0", "nbsp\xc2\xa0"}, // U+00A0 is no control
        {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\xe2\\x80\\xa8para\\xe2\\x80\\xa9"},
        {"latin1 caf\xe9", "latin1 caf\\xe9"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past the end \xf4\x90\x80\x80", "past the end \\xf4\\x90\\x80\\x80"},
        {"cut \xe6\x97", "cut \\xe6\\x97"},
        // A backslash is doubled, so a name that holds the text \n stays apart from one
        // that holds a line feed.
        {"back\\slash \\n", "back\\\\slash \\\\n"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(escaped_for_display(text), shown) << shown;
    }
}

} // namespace
} // namespace brimtag
