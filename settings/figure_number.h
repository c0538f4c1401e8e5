#pragma once

#include <cstdint>
#include <string_view>

namespace brimtag {

enum class figure_reading {
    not_a_number, // the width keeps its value
    out_of_range, // a number whose whole part does not fit in 32 bits: loading stops
    number,
};

struct figure_value {
    figure_reading reading = figure_reading::not_a_number;
    std::int32_t value = 0; // the largest whole number not above the text's number
};

// Reads the stored counter width. A number is decimal text: an optional sign, digits with
// an optional fraction after "." (either side of it may be empty, not both), and an
// optional exponent ("e" or "E", optional sign, digits). Nothing else counts (no blanks,
// no hexadecimal, no "inf" or "nan"). The rounding down is exact, done on the digits, so
// 2147483647.99 stays in range and -2147483648.5 falls out of it.
figure_value read_figure(std::string_view text);

} // namespace brimtag
