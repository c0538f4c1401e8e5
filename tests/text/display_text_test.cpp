// SPDX-License-Identifier: GPL-3.0-or-later
// The one escaped form in which paths are shown.

#include "text/display_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
        // Text that reorders itself or shows nothing: "exe.txt" would show as "txt.exe".
        {"invoice\xe2\x80\xaetxt.exe", "invoice\\xe2\\x80\\xaetxt.exe"}, // U+202E
        {"j\xe2\x80\x8b.txt", "j\\xe2\\x80\\x8b.txt"},                   // U+200B
        {"\xef\xbb\xbf"
         "bom \xd8\x9c",
         "\\xef\\xbb\\xbf"
         "bom \\xd8\\x9c"}, // U+FEFF, U+061C
        {"isolate\xe2\x81\xa6\xe2\x81\xa9", "isolate\\xe2\\x81\\xa6\\xe2\\x81\\xa9"},
        {"quote's", "quote's"}, // only the quoted form escapes a quote
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(escaped_for_display(text), shown) << shown;
    }
}

// Names that look alike, or that could pass for more than one name, when printed raw.
const std::vector<std::string> lookalikes = {
    "j.txt",
    "j\xe2\x80\x8b.txt", // zero-width space
    "j\xe2\x80\x8c.txt", // zero-width non-joiner
    "j\xe2\x80\x8d.txt", // zero-width joiner
    "j\xe2\x81\xa0.txt", // word joiner
    "j\xef\xbb\xbf.txt", // zero-width no-break space
    "j\xe2\x80\x8e.txt", // left-to-right mark
    "j\xe2\x80\x8f.txt", // right-to-left mark
    "j\xd8\x9c.txt",     // Arabic letter mark
    "j\xe2\x80\xaa.txt",
    "j\xe2\x80\xab.txt",
    "j\xe2\x80\xac.txt",
    "j\xe2\x80\xad.txt",
    "j\xe2\x80\xae.txt", // the embeddings and overrides
    "j\xe2\x81\xa6.txt",
    "j\xe2\x81\xa7.txt",
    "j\xe2\x81\xa8.txt",
    "j\xe2\x81\xa9.txt",    // the isolates
    "j\\xe2\\x80\\x8b.txt", // the escaped form itself, as a name
    "j\\.txt",
    "j\\'.txt",
    "j'.txt",
    "k.txt",
    "k.txt' -> 'T2", // would forge a second arrow in a quoted line
    "T2",
    "T2' -> 'k.txt",
    "k.txt' -> '",
    "",
};

TEST(DisplayText, NoTwoNamesLookAlikeAloneOrInAQuotedLine) {
    std::set<std::string> alone;
    std::set<std::string> lines;
    for (const std::string& first : lookalikes) {
        EXPECT_TRUE(alone.insert(escaped_for_display(first)).second) << escaped_for_display(first);
        for (const std::string& second : lookalikes) {
            const std::string line =
                quoted_for_display(first) + " -> " + quoted_for_display(second);
            EXPECT_TRUE(lines.insert(line).second) << line;
        }
    }
}

TEST(DisplayText, TheQuotedFormEscapesTheQuoteAndKeepsTheRest) {
    EXPECT_EQ(quoted_for_display("k.txt' -> 'T2"), "'k.txt\\' -> \\'T2'");
    EXPECT_EQ(quoted_for_display("T "), "'T '");
    EXPECT_EQ(quoted_for_display("a\\'\n"), "'a\\\\\\'\\n'");
}

} // namespace
} // namespace brimtag
