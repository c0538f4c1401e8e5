// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compose_name.h"
#include "engine/name_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimtag {
namespace {

// Checks the text steps behind a copy's name: a source path is split into base and extension, the
// parts are composed with the front, inserted and rear text, a date-time text is cleaned, and the
// result is judged as a plain name. Most tests walk a table of rows, and all input goes in as
// arguments, so no file is touched. The counter tests share two helpers: one builds a symbol
// table, the other collects a counter's texts up to its overflow or a limit. The one piece of
// shared state is the step count, which its test clears before use.
TEST(SplitNameParts, SplitsAtTheLastDotOfTheName) {
    struct row {
        const char* source;
        const char* base;
        const char* ext;
    };
    // A dot in a folder's name does not count, as /a.b/plain shows. A leading dot does split, so
    // .profile is all extension, while a dot at the very end stays in the base: name. keeps it
    // there.
    for (const row& r : std::vector<row>{{"/from/report.txt", "report", "txt"},
                                         {"/from/README", "README", ""},
                                         {"/from/archive.tar.gz", "archive.tar", "gz"},
                                         {"/from/.profile", "", "profile"},
                                         {"/from/name.", "name.", ""},
                                         {"/a.b/plain", "plain", ""},
                                         {"bare.c", "bare", "c"},
                                         {"/from/日本語.テキスト", "日本語", "テキスト"}}) {
        // The quiet variant has to give the same parts as the other one, so each row runs through
        // both.
        for (const name_parts& parts :
             {split_name_parts(r.source), split_name_parts_quietly(r.source)}) {
            EXPECT_EQ(parts.base, r.base) << r.source;
            EXPECT_EQ(parts.ext, r.ext) << r.source;
        }
    }
}

TEST(ComposeName, PutsThePartsInOrder) {
    // The nine characters a date-time text may not keep; the last row below turns them into nine
    // underscores.
    const std::string bad = "\\/:*?\"<>|";
    struct row {
        name_parts parts;
        name_options options;
        const char* counter;
        const char* expected;
    };
    // The options stand in the order front switch, front text, rear switch, rear text, kind,
    // date-time text, characters to clean. A text whose switch is off is left out, so the "R" of
    // the first row does not show up in report_000.txt.
    const std::vector<row> rows{
        {{"report", "txt"},
         {true, "_", false, "R", add_text_type::digits, "", bad},
         "000",
         "report_000.txt"},
        {{"README", ""}, {false, "F", false, "R", add_text_type::digits, "", bad}, "0", "README0"},
        {{"archive.tar", "gz"},
         {false, "", false, "", add_text_type::small_letters, "", bad},
         "a",
         "archive.tara.gz"},
        {{"", "profile"},
         {false, "", false, "", add_text_type::digits, "", bad},
         "00",
         "00.profile"},
        {{"a", "b"},
         {true, "-f-", true, "-r-", add_text_type::capitals, "", bad},
         "AB",
         "a-f-AB-r-.b"},
        // The date-time kind ignores the counter and cleans only its own text.
        {{"report", "txt"},
         {false, "", false, "", add_text_type::date_time, "03/01/15 12:34:56", bad},
         "000",
         "report03_01_15 12_34_56.txt"},
        {{"report", "txt"},
         {true, ":", true, "?", add_text_type::date_time, "", bad},
         "0",
         "report:?.txt"},
        {{"x", ""},
         {false, "", false, "", add_text_type::date_time, "\\/:*?\"<>|", bad},
         "",
         "x_________"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(compose_name(r.parts, r.options, r.counter), r.expected) << r.expected;
    }
}

TEST(CleanDateTime, ReplacesWholeCharactersOnly) {
    EXPECT_EQ(clean_date_time("2015年3月1日 12:34", "\\/:*?\"<>|"), "2015年3月1日 12_34");
    // A bad character of several bytes replaces as one character, and never a part of
    // another character that shares a byte with it.
    EXPECT_EQ(clean_date_time("a年b", "年"), "a_b");
    // The text is 年 in UTF-8 and the bad character is only its first byte. A search byte by byte
    // would match here and leave a broken character.
    EXPECT_EQ(clean_date_time("\xe5\xb9\xb4", "\xe5"), "\xe5\xb9\xb4");
    EXPECT_EQ(clean_date_time("a/b", ""), "a/b");
}

TEST(IsPlainName, RefusesNamesThatLeaveTheFolder) {
    struct row {
        // A std::string rather than a char pointer, because the last row holds a zero byte at
        // which a C string would end.
        std::string name;
        bool plain;
    };
    // The limit lies between 255 and 256 bytes. Three dots are an ordinary name; only one or two
    // dots stand for a folder.
    for (const row& r : std::vector<row>{{"report_000.txt", true},
                                         {".hidden", true},
                                         {"...", true},
                                         {std::string(255, 'n'), true},
                                         {std::string(256, 'n'), false},
                                         {"", false},
                                         {".", false},
                                         {"..", false},
                                         {"a/b", false},
                                         {"../x", false},
                                         {std::string("a\0b", 3), false}}) {
        EXPECT_EQ(is_plain_name(r.name), r.plain) << r.name;
    }
}

// Builds one-character strings with consecutive codes: symbols("A", 3) gives A, B, C.
std::vector<std::string> symbols(const char* first, int count) {
    std::vector<std::string> table;
    for (int i = 0; i < count; ++i) {
        table.emplace_back(1, static_cast<char>(first[0] + i));
    }
    return table;
}

void no_step() {}

// Every text the counter shows until it overflows, at most `limit` of them.
std::vector<std::string> run_counter(name_counter counter, std::size_t limit) {
    std::vector<std::string> texts;
    // The text is taken before the counter moves, so the starting text is included. At the limit
    // the loop ends without another advance.
    do {
        texts.push_back(counter.text().value_or("?"));
    } while (texts.size() < limit && counter.advance(&no_step));
    return texts;
}

TEST(NameCounter, RunsLikeAnOdometer) {
    const std::vector<std::string> digits3 = run_counter(name_counter(3, symbols("0", 10)), 12);
    EXPECT_EQ(digits3, (std::vector<std::string>{"000", "001", "002", "003", "004", "005", "006",
                                                 "007", "008", "009", "010", "011"}));
    // Index 25 is 0 * 26 + 25, so AZ; index 26 is 1 * 26 + 0 and carries to BA.
    const std::vector<std::string> capitals2 = run_counter(name_counter(2, symbols("A", 26)), 28);
    EXPECT_EQ(capitals2[25], "AZ");
    EXPECT_EQ(capitals2[26], "BA");
    EXPECT_EQ(capitals2[27], "BB");
}

TEST(NameCounter, OverflowOfTheLeftmostPositionEndsIt) {
    // One position: count texts, then overflow.
    EXPECT_EQ(run_counter(name_counter(1, symbols("0", 10)), 100).size(), 10u);
    EXPECT_EQ(run_counter(name_counter(1, symbols("a", 26)), 100).back(), "z");
    // Two digit positions: all hundred, 00 to 99.
    const std::vector<std::string> all = run_counter(name_counter(2, symbols("0", 10)), 1000);
    EXPECT_EQ(all.size(), 100u);
    EXPECT_EQ(all.back(), "99");
}

TEST(NameCounter, FigureZeroOrLessCountsAsOne) {
    // The last figure is the smallest int, written as a difference because 2147483648 does not fit
    // an int before the minus sign is applied.
    for (int figure : {0, -1, -2147483647 - 1}) {
        const name_counter counter(figure, symbols("0", 10));
        EXPECT_EQ(counter.figure(), 1);
        EXPECT_EQ(counter.text(), "0");
        EXPECT_EQ(counter.search_limit(), 10);
    }
}

TEST(NameCounter, LimitDoesNotOverflowAndHugeFiguresGiveNoText) {
    const name_counter counter(2147483647, symbols("A", 26));
    // The product is 55834574822, far beyond an int. The LL makes the test's own multiplication
    // run in 64 bits as well.
    EXPECT_EQ(counter.search_limit(), 2147483647LL * 26);
    EXPECT_EQ(counter.text(), std::nullopt); // no name could hold it
    // Without symbols there is nothing to show, even for a small figure.
    EXPECT_EQ(name_counter(3, {}).text(), std::nullopt);
}

int steps = 0;
void count_step() {
    ++steps;
}

TEST(NameCounter, StepsOncePerPositionOfEachCarry) {
    name_counter counter(4, symbols("0", 10));
    steps = 0;
    ASSERT_TRUE(counter.advance(&count_step));
    // From 0000 to 0001 only the last position changes, yet the step runs for all four.
    EXPECT_EQ(steps, 4);
}

} // namespace
} // namespace brimtag
