// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/mod_brimtag.h"

#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Checks what Init_Tables makes of the global state: which tables it fills, how large it sizes the
// empty lists and which options it leaves at zero. The state outlives a test, so it is reset both
// before and after each one; otherwise the outcome would depend on the order of the tests. The
// last test works on a table of its own and needs no reset.
class InitTables : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(InitTables, NoListExistsBeforeStartUp) {
    EXPECT_FALSE(va_var_FileList.exists());
    EXPECT_FALSE(va_str_Capital.exists());
    EXPECT_EQ(va_num_AddText_Figure, 0);
    EXPECT_TRUE(va_str_BadChars.empty());
}

TEST_F(InitTables, BuildsTheFixedTables) {
    Init_Tables();
    EXPECT_EQ(va_str_BadChars, "\\/:*?\"<>|");
    // The letters are numbered from 1, so A is 1, Z is 26 and index 0 is out of range.
    for (const text_table* letters : {&va_str_Capital, &va_str_Small}) {
        EXPECT_EQ(letters->lower(), 1);
        EXPECT_EQ(letters->upper(), 26);
        EXPECT_FALSE(letters->has(0));
    }
    EXPECT_EQ(va_str_Capital[1], "A");
    EXPECT_EQ(va_str_Capital[26], "Z");
    EXPECT_EQ(va_str_Small[1], "a");
    EXPECT_EQ(va_str_Small[26], "z");
}

TEST_F(InitTables, SizesTheListsAllEmpty) {
    Init_Tables();
    struct sized {
        // A reference, so the checks look at the global list itself and not at a copy.
        const text_table& list;
        int upper;
    };
    // An upper bound of 0 still means one element, the empty one at index 0.
    for (const sized& s : {sized{va_var_DateTimeFormat, 32}, sized{va_var_AddText_Front, 32},
                           sized{va_var_AddText_Rear, 32}, sized{va_var_FilePattern_From, 40},
                           sized{va_var_FilePattern_To, 40}, sized{va_var_FileList, 0},
                           sized{va_var_ErrorList, 0}}) {
        EXPECT_EQ(s.list.lower(), 0);
        EXPECT_EQ(s.list.upper(), s.upper);
        for (int i = 0; i <= s.upper; ++i) {
            EXPECT_EQ(s.list[i], "");
        }
    }
    EXPECT_EQ(va_num_DateTimeFormat_Max, 32);
    EXPECT_EQ(va_num_AddText_Max, 32);
    EXPECT_EQ(va_num_FilePattern_Max, 40);
}

TEST_F(InitTables, LeavesTheNamingOptionsAtZero) {
    Init_Tables();
    EXPECT_EQ(va_num_AddText_Figure, 0);
    EXPECT_EQ(va_num_AddText_Type, add_text_type::digits);
    EXPECT_FALSE(va_bln_Use_Front);
    EXPECT_FALSE(va_bln_Use_Rear);
    EXPECT_TRUE(va_str_Path_From.empty());
    EXPECT_TRUE(va_str_Path_To.empty());
    EXPECT_NE(va_Now.year, 0);
}

TEST(TextTable, AppendGrowsAtTheEnd) {
    text_table list;
    list.reset_to_one_empty();
    list.append("first");
    list.append("second");
    // The reset leaves an empty element at 0 and appending goes behind it, so two texts end at
    // index 2.
    EXPECT_EQ(list.upper(), 2);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], "first");
    EXPECT_EQ(list[2], "second");
    EXPECT_FALSE(list.has(3));
}

} // namespace
} // namespace brimtag
