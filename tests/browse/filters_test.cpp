// SPDX-License-Identifier: GPL-3.0-or-later
// The name patterns and the rule of the five attribute flags.

#include "browse/file_filter.h"

#include <gtest/gtest.h>

namespace brimtag {
namespace {

// One pattern list, one file name and whether the name must pass.
struct pattern_case {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(name_patterns, wildcards_and_lists_separated_by_semicolons) {
    // A name passes when one piece of the list matches the whole of it, without regard to the case
    // of ASCII letters. "*.*" also takes names without a dot, such as README. Spaces around a
    // piece are ignored and so are empty pieces: "*.jpg;;" still means "*.jpg", and a list with
    // nothing but empty pieces lets every name tried here through.
    const pattern_case cases[] = {
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.TXT", true},
        {"*.TXT", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "atxt", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", "\xc3\xa9.txt", true}, // one UTF-8 character
        {"?.txt", "\xff.txt", true},     // one stray byte
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*", "", true},
        {"*.jpg;*.png", "x.png", true},
        {"*.jpg;*.png", "x.gif", false},
        {" *.jpg ; *.png ", "x.jpg", true},
        {"*.jpg;;", "x.jpg", true},
        {"", "anything", true},
        {" ; ", "anything", true},
        {"photo", "photo", true},
        {"photo", "photo2", false},
    };
    for (const pattern_case& c : cases) {
        EXPECT_EQ(name_pattern(c.pattern).matches(c.name), c.matches)
            << "'" << c.pattern << "' on '" << c.name << "'";
    }
}

// An attribute that a file bears has to be switched on in the filter, and one that is switched off
// is enough to refuse the file. The samples differ in their initializers: the second value marks a
// hidden file, the third a read-only one and the fourth a fifo, which lacks the first value that
// the other files have.
TEST(attribute_rule, how_the_five_flags_combine) {
    const file_attributes plain{true, false, false, false};
    const file_attributes hidden{true, true, false, false};
    const file_attributes read_only{true, false, true, false};
    const file_attributes hidden_read_only{true, true, true, false};
    const file_attributes fifo{false, false, false, true};
    const file_attributes hidden_fifo{false, true, false, true};
    const attribute_filter start{true, true, true, false, false};
    const attribute_filter all{true, true, true, true, true};
    const attribute_filter only_archive{false, false, true, false, false};
    const attribute_filter only_system{false, false, false, false, true};

    EXPECT_TRUE(admitted(plain, start));
    EXPECT_TRUE(admitted(read_only, start));
    EXPECT_FALSE(admitted(hidden, start));
    EXPECT_FALSE(admitted(fifo, start));
    for (const file_attributes& any :
         {plain, hidden, read_only, hidden_read_only, fifo, hidden_fifo}) {
        EXPECT_TRUE(admitted(any, all));
    }
    EXPECT_TRUE(admitted(plain, only_archive));
    // The read-only file also bears the attribute that admits the plain one, yet it is refused for
    // the second attribute it has.
    EXPECT_FALSE(admitted(read_only, only_archive));
    EXPECT_FALSE(admitted(plain, only_system));
    EXPECT_TRUE(admitted(fifo, only_system));
    EXPECT_FALSE(admitted(hidden_fifo, only_system));
    // Works on a copy, with hidden files let in on top of the starting flags. Switching read-only
    // off again then refuses the file that is both.
    attribute_filter hidden_on = start;
    hidden_on.hidden = true;
    EXPECT_TRUE(admitted(hidden_read_only, hidden_on));
    hidden_on.read_only = false;
    EXPECT_FALSE(admitted(hidden_read_only, hidden_on));
}

} // namespace
} // namespace brimtag
