// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/integer_part.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brimtag {
namespace {

// A table of texts drives one parameterized test of read_integer_part, which yields a status and a
// 32-bit value. Each row becomes a test of its own through the instantiation at the end, and the
// status decides whether its value is checked.
struct number_case {
    std::string text;
    integer_part_status status;
    std::int32_t value;
};

// Names the case in test output, instead of its bytes.
void PrintTo(const number_case& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class IntegerPart : public ::testing::TestWithParam<number_case> {};

TEST_P(IntegerPart, ReadsTheTextExactly) {
    const number_case& c = GetParam();
    const integer_part read = read_integer_part(c.text);
    EXPECT_EQ(read.status, c.status) << '"' << c.text << '"';
    // The 0 in the rows that do not fit or are no number only fills the field and is not compared.
    if (c.status == integer_part_status::fits) {
        EXPECT_EQ(read.value, c.value) << '"' << c.text << '"';
    }
}

constexpr integer_part_status fits = integer_part_status::fits;
constexpr integer_part_status no_number = integer_part_status::not_a_number;
constexpr integer_part_status too_large = integer_part_status::does_not_fit;

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerPart,
    ::testing::Values(
        number_case{"3", fits, 3}, number_case{"+3", fits, 3}, number_case{"007", fits, 7},
        number_case{"2.7", fits, 2}, number_case{"2.", fits, 2}, number_case{".7", fits, 0},
        number_case{"-1", fits, -1}, number_case{"-2.5", fits, -3}, number_case{"-0.0", fits, 0},
        number_case{"-.1", fits, -1}, number_case{"1e1", fits, 10}, number_case{"25E-1", fits, 2},
        number_case{"1e+2", fits, 100}, number_case{"0.0001e4", fits, 1},
        number_case{"1e-99999999999999999999", fits, 0}, number_case{" 4 ", fits, 4},
        number_case{"2147483647", fits, 2147483647},
        number_case{"2147483647.999999999999", fits, 2147483647},
        number_case{"-2147483648", fits, INT32_MIN},
        number_case{"0000000000002147483647", fits, 2147483647},
        number_case{"2147483648", too_large, 0}, number_case{"-2147483648.5", too_large, 0},
        number_case{"99999999999", too_large, 0}, number_case{"1e10", too_large, 0},
        number_case{"1e99999999999999999999", too_large, 0}, number_case{"", no_number, 0},
        number_case{"x", no_number, 0}, number_case{"-", no_number, 0},
        number_case{".", no_number, 0}, number_case{"1e", no_number, 0},
        number_case{"1e+", no_number, 0}, number_case{"0x10", no_number, 0},
        number_case{"1,5", no_number, 0}, number_case{"1 000", no_number, 0},
        number_case{"inf", no_number, 0}, number_case{"nan", no_number, 0},
        number_case{"\t3", no_number, 0}, number_case{"3abc", no_number, 0},
        number_case{"--3", no_number, 0}, number_case{"１２", no_number, 0},
        number_case{"-2.0", fits, -2}, number_case{"-.5", fits, -1},
        number_case{"1.5E+1", fits, 15}, number_case{"-25e-1", fits, -3},
        number_case{"-1e-99999999999999", fits, -1}, number_case{"0e99999999999999", fits, 0},
        number_case{"1.2.3", no_number, 0}));

} // namespace
} // namespace brimtag
