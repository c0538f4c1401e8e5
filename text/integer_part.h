// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace brimtag {

// How a text reads as a whole number: the counter width of the command line and of the
// settings file.
//
// A number is, between optional spaces: an optional "+" or "-", decimal digits with an
// optional fraction after "." ("2", "2.7", "2.", ".7"), and an optional exponent ("e" or
// "E", an optional sign and digits: "1e3", "25E-1"). Only "." is a decimal point, whatever
// the locale. Anything else (hexadecimal, digit grouping, "inf", "nan", a lone sign or
// point, tabs) is no number.
enum class integer_part_status {
    not_a_number,
    does_not_fit, // the integer part, rounded down, lies outside a signed 32-bit integer
    fits,
};

struct integer_part {
    integer_part_status status = integer_part_status::not_a_number;
    std::int32_t value = 0; // the integer part rounded down (floor), when it fits
};

// Reads the number exactly, digit by digit, so that no value is rounded by floating point
// on its way: "2147483647.9" fits and "2147483648" does not.
integer_part read_integer_part(std::string_view text);

} // namespace brimtag
