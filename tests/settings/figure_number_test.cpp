/*
 * Checks read_figure against a table of texts, each with the expected reading and value. Decimals
 * and exponents are accepted and rounded down to a whole number, which then has to fit 32 signed
 * bits. The parameterised test compares the reading first and looks at the value just for numbers,
 * so the zeros beside rejected texts promise nothing.
 */
#include "settings/figure_number.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace brimtag {
namespace {

struct figure_text_case {
    const char* text;
    figure_reading reading;
    std::int32_t value;
};

// The quotes make the empty text and the one with a leading blank visible in a failure message.
void PrintTo(const figure_text_case& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class FigureText : public ::testing::TestWithParam<figure_text_case> {};

TEST_P(FigureText, ReadsAsTheLargestWholeNumberNotAbove) {
    const figure_value result = read_figure(GetParam().text);
    EXPECT_EQ(result.reading, GetParam().reading);
    if (GetParam().reading == figure_reading::number) {
        EXPECT_EQ(result.value, GetParam().value);
    }
}

constexpr figure_reading number = figure_reading::number;
constexpr figure_reading none = figure_reading::not_a_number;
constexpr figure_reading too_large = figure_reading::out_of_range;

// Rounding goes toward minus infinity: 25e-1 is 2.5 and gives 2, while -25e-1 gives -3. The range
// applies after rounding, so 2147483647.99 still fits, but -2147483648.5 becomes -2147483649 and
// does not. A huge negative exponent leaves a tiny fraction, giving 0 or -1 by its sign, and a
// zero stays 0 whatever the exponent.
INSTANTIATE_TEST_SUITE_P(
    FigureTexts, FigureText,
    ::testing::Values(figure_text_case{"2.7", number, 2}, figure_text_case{"-2.5", number, -3},
                      figure_text_case{"-2.0", number, -2}, figure_text_case{"+3", number, 3},
                      figure_text_case{".5", number, 0}, figure_text_case{"-.5", number, -1},
                      figure_text_case{"5.", number, 5}, figure_text_case{"-0", number, 0},
                      figure_text_case{"1e1", number, 10}, figure_text_case{"1.5E+1", number, 15},
                      figure_text_case{"25e-1", number, 2}, figure_text_case{"-25e-1", number, -3},
                      figure_text_case{"0000000000000000000012", number, 12},
                      figure_text_case{"1e-99999999999999", number, 0},
                      figure_text_case{"-1e-99999999999999", number, -1},
                      figure_text_case{"0e99999999999999", number, 0},
                      figure_text_case{"2147483647.99", number, INT32_MAX},
                      figure_text_case{"-2147483648", number, INT32_MIN},
                      figure_text_case{"2147483648", too_large, 0},
                      figure_text_case{"-2147483648.5", too_large, 0},
                      figure_text_case{"99999999999", too_large, 0},
                      figure_text_case{"1e99999999999999", too_large, 0},
                      figure_text_case{"", none, 0}, figure_text_case{"abc", none, 0},
                      figure_text_case{"0x10", none, 0}, figure_text_case{"inf", none, 0},
                      figure_text_case{"nan", none, 0}, figure_text_case{".", none, 0},
                      figure_text_case{"-", none, 0}, figure_text_case{"1e", none, 0},
                      figure_text_case{"1 2", none, 0}, figure_text_case{" 1", none, 0},
                      figure_text_case{"1.2.3", none, 0}));

} // namespace
} // namespace brimtag
