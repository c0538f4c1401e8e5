// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/split_command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brimtag {
namespace {

using arguments = std::vector<std::string>;

// Pairs one command line with the arguments it must be cut into. The name doubles as the suffix of
// the generated test, so it has to be unique and made of letters, digits and underscores.
struct split_case {
    const char* name;
    std::string text;
    arguments expected;
};

// Names the case in test output, instead of its bytes.
void PrintTo(const split_case& c, std::ostream* out) {
    *out << c.name;
}

class SplitCommandLine : public ::testing::TestWithParam<split_case> {};

TEST_P(SplitCommandLine, CutsTheTextIntoArguments) {
    const split_case& c = GetParam();
    const std::optional<arguments> result = Split_CommandLine(c.text);
    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected);
}

// A space separates arguments outside quotes only, and the quotes themselves are dropped. In a"b"c
// "d e"f the space after c cuts, while the one after d is inside quotes and stays, which gives
// "abc" and "d ef".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(
        split_case{"one_argument", "a.txt", {"a.txt"}},
        split_case{"runs_of_spaces_drop_empty_pieces", "  -f3   a.txt  ", {"-f3", "a.txt"}},
        split_case{"quoted_path_with_a_space",
                   "\"/my files/a.txt\" -p/out",
                   {"/my files/a.txt", "-p/out"}},
        split_case{"quote_inside_an_argument", "-af\"my text\"", {"-afmy text"}},
        split_case{"quotes_toggle_and_vanish", "a\"b\"c \"d e\"f", {"abc", "d ef"}},
        split_case{"unclosed_quote_runs_to_the_end", "-p/out \"a b  c", {"-p/out", "a b  c"}},
        split_case{"two_quotes_give_one_empty_argument", "\"\"", {""}},
        split_case{"only_spaces_give_one_empty_argument", "   ", {""}},
        split_case{"quoted_spaces_stay_an_argument", "\"  \" x", {"  ", "x"}},
        split_case{"tabs_are_ordinary_characters", "a\tb \t", {"a\tb", "\t"}},
        split_case{
            "non_ascii_letters_pass_unchanged", "-af\"日本 語\" ü.txt", {"-af日本 語", "ü.txt"}}),
    [](const ::testing::TestParamInfo<split_case>& info) { return std::string(info.param.name); });

// Empty text gives no list at all, unlike a text of spaces, which gives a list holding one empty
// argument.
TEST(SplitCommandLineEmpty, GivesNoList) {
    EXPECT_FALSE(Split_CommandLine("").has_value());
}

} // namespace
} // namespace brimtag
