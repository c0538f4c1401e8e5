// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/figure_text.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace brimtag {
namespace {

struct figure_case {
    std::string text;
    std::optional<std::int32_t> figure;
};

void PrintTo(const figure_case& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class figure_text_test : public ::testing::TestWithParam<figure_case> {};

TEST_P(figure_text_test, reads_the_text_as_the_figure_or_keeps_it) {
    EXPECT_EQ(figure_from_text(GetParam().text), GetParam().figure) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    figure_texts, figure_text_test,
    ::testing::Values(
        // digits and one full stop
        figure_case{"12", 12}, figure_case{"0", 0}, figure_case{"0007", 7}, figure_case{"3.", 3},
        figure_case{".4", 0},
        // halves go to the even neighbour, anything above a half rounds up
        figure_case{"2.5", 2}, figure_case{"3.5", 4}, figure_case{"0.5", 0}, figure_case{".5", 0},
        figure_case{"2.50000", 2}, figure_case{"2.500001", 3}, figure_case{"2.49999", 2},
        figure_case{"1.6", 2},
        // the signed 32-bit range, also after rounding
        figure_case{"2147483647", 2147483647}, figure_case{"2147483647.4", 2147483647},
        figure_case{"2147483647.5", std::nullopt}, figure_case{"2147483648", std::nullopt},
        figure_case{"99999999999999999999999", std::nullopt},
        // texts that are no such number keep the figure
        figure_case{"", std::nullopt}, figure_case{".", std::nullopt},
        figure_case{"1.2.3", std::nullopt}, figure_case{"-1", std::nullopt},
        figure_case{" 1", std::nullopt}, figure_case{"1e3", std::nullopt},
        figure_case{"1,5", std::nullopt}),
    [](const ::testing::TestParamInfo<figure_case>& info) {
        return "case_" + std::to_string(info.index);
    });

} // namespace
} // namespace brimtag
