// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/file_helpers.h"
#include "text/str_helpers.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimtag {
namespace {

// Fixed inputs and expected outputs pin down how the text, path and UTF-8 helpers treat their edge
// cases. Each test stands alone, with no fixture, disk file or shared state, so they can run in
// any order. The tables loop over rows and print the row's input on failure, since one assertion
// serves many cases.
struct field_case {
    std::string text;
    std::string separator;
    int index;
    std::string expected;
};

// The index counts from 0 and, past the end, gives the last field: "a=b=c" at 7 gives "c". A
// trailing separator adds no field, so "Copy=" at 1 still gives "Copy". A text without the
// separator, or an empty separator, gives an empty result.
TEST(StrField, FollowsTheFieldRules) {
    const std::vector<field_case> cases = {
        {"a=b=c", "=", 1, "b"},    {"a=b=c", "=", 2, "c"},    {"a=b=c", "=", 7, "c"},
        {"abc", "=", 0, ""},       {"=x", "=", 0, ""},        {"a==b", "=", 1, ""},
        {"Copy=", "=", 1, "Copy"}, {"", "=", 0, ""},          {"Copy=A=B", "=", 1, "A"},
        {"a<>b<>c", "<>", 1, "b"}, {"日本=語", "=", 1, "語"}, {"a=b", "", 0, ""},
    };
    for (const field_case& c : cases) {
        EXPECT_EQ(Str_Field(c.text, c.separator, c.index), c.expected)
            << c.text << " / " << c.separator << " / " << c.index;
    }
}

TEST(StrField, StopsAfterField1024) {
    std::string fields_1024;
    for (int i = 0; i < 1024; ++i) {
        fields_1024 += "f" + std::to_string(i) + "=";
    }
    // The text ends in a separator, so its last field is f1023 at index 1023, and larger indexes
    // fall back to it.
    EXPECT_EQ(Str_Field(fields_1024, "=", 1024), "f1023");
    EXPECT_EQ(Str_Field(fields_1024, "=", 5000), "f1023");
    const std::string fields_1026 = fields_1024 + "g=h";
    // Here g is at index 1024 and h at 1025; h exists but lies beyond the limit, so the result is
    // empty instead of the last field.
    EXPECT_EQ(Str_Field(fields_1026, "=", 1024), "g");
    EXPECT_EQ(Str_Field(fields_1026, "=", 1025), "");
}

TEST(StrSplit, GivesFieldsOrNoList) {
    using list = std::vector<std::string>;
    EXPECT_EQ(Str_Split("a=b=", "="), (list{"a", "b"}));
    EXPECT_EQ(Str_Split("=a", "="), (list{"", "a"}));
    EXPECT_EQ(Str_Split("a==b", "="), (list{"a", "", "b"}));
    EXPECT_EQ(Str_Split("a", "="), std::nullopt);
    EXPECT_EQ(Str_Split("", "="), std::nullopt);
    EXPECT_EQ(Str_Split("a=b", ""), std::nullopt);
    // The length 16 is needed because a literal would otherwise end at its first NUL. Three NULs
    // after Move=Y leave three empty fields, and the last is dropped as in "a=b=".
    const std::string with_nuls("Copy=X\0Move=Y\0\0\0", 16);
    EXPECT_EQ(Str_Split(with_nuls, std::string(1, '\0')), (list{"Copy=X", "Move=Y", "", ""}));
}

// 2048 separators would give far more fields than the list may hold, so this checks the cut at
// 1025.
TEST(StrSplit, Keeps1025Elements) {
    const auto fields = Str_Split(std::string(2048, '='), "=");
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->size(), 1025u);
    EXPECT_EQ(fields->back(), "");
}

// Only the forward slash divides a path, so a backslash path is one name. The parent keeps its
// slash, yet "/" alone has an empty parent.
TEST(PathHelpers, SplitAtTheSlash) {
    struct path_case {
        std::string (*helper)(std::string_view);
        std::string argument;
        std::string expected;
    };
    const std::vector<path_case> cases = {
        {File_NameOnly, "/dir/file.txt", "file.txt"},
        {File_NameOnly, "file.txt", "file.txt"},
        {File_NameOnly, "/dir/", ""},
        {File_NameOnly, "C:\\dir\\file.txt", "C:\\dir\\file.txt"},
        {File_Extension, "file.tar.gz", "gz"},
        {File_Extension, "file", ""},
        {File_Extension, "file.", ""},
        {File_Extension, ".profile", "profile"},
        {File_ParentPath, "/dir/file.txt", "/dir/"},
        {File_ParentPath, "/dir/", "/dir/"},
        {File_ParentPath, "file.txt", ""},
        {File_ParentPath, "/", ""},
        {File_ParentPath, "/写真/旅行.jpg", "/写真/"},
    };
    for (const path_case& c : cases) {
        EXPECT_EQ(c.helper(c.argument), c.expected) << c.argument;
    }
}

TEST(PathHelpers, ParentPathLooksAtTheLast261Characters) {
    // The slash is the first of 261 characters here; one more x pushes it out of reach.
    EXPECT_EQ(File_ParentPath("/" + std::string(260, 'x')), "/");
    EXPECT_EQ(File_ParentPath("/" + std::string(261, 'x')), "");
    // Characters, not bytes: 260 three-byte characters still find the slash.
    std::string japanese = "/";
    for (int i = 0; i < 260; ++i) {
        japanese += "語";
    }
    EXPECT_EQ(File_ParentPath(japanese), "/");
}

TEST(StrCount, CountsWithoutOverlap) {
    EXPECT_EQ(Str_Count("aaaa", "aa"), 2);
    EXPECT_EQ(Str_Count("abc", "x"), 0);
    EXPECT_EQ(Str_Count("abc", ""), 0);
    EXPECT_EQ(Str_Count("語a語", "語"), 2);
}

// Only the first character of the padding is used, and an empty padding means a space. A width at
// or below the text's length, even a negative one, leaves the text whole.
TEST(StrPadLeft, PadsToTheWidthInCharacters) {
    EXPECT_EQ(Str_PadLeft(std::int64_t{7}, 3, "0"), "007");
    EXPECT_EQ(Str_PadLeft("abcd", 3, "0"), "abcd");
    EXPECT_EQ(Str_PadLeft("ab", 4, ""), "  ab");
    EXPECT_EQ(Str_PadLeft("ab", 4, "xyz"), "xxab");
    EXPECT_EQ(Str_PadLeft("ab", -5, "0"), "ab");
    EXPECT_EQ(Str_PadLeft("", 2, "0"), "00");
    EXPECT_EQ(Str_PadLeft("日本", 4, "＿"), "＿＿日本");
}

TEST(StrReplace, ReplacesFromTheLeftOnce) {
    EXPECT_EQ(Str_Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Str_Replace("abc", "x", "y"), "abc");
    // Inserted text is not searched again, or a replacement holding the searched text would never
    // end.
    EXPECT_EQ(Str_Replace("a.b.c", ".", ".."), "a..b..c");
    EXPECT_EQ(Str_Replace("abc", "", "y"), "abc");
}

TEST(TrimSpaces, RemovesOnlySpaces) {
    EXPECT_EQ(trim_spaces("  a b  "), "a b");
    EXPECT_EQ(trim_spaces("   "), "");
    EXPECT_EQ(trim_spaces("\t"), "\t");
    EXPECT_EQ(trim_spaces(" \ta\t "), "\ta\t");
}

TEST(Utf8, CountsCodePointsAndStrayBytes) {
    EXPECT_EQ(utf8_length("abc"), 3u);
    EXPECT_EQ(utf8_length("日本語"), 3u);
    EXPECT_EQ(utf8_length("\xff\xfe"), 2u);
    EXPECT_EQ(utf8_length("a\xe6\x97"), 3u); // a cut-off sequence: each byte counts
}

} // namespace
} // namespace brimtag
