// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/integer_part.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace brimtag {
namespace {

// Exponents beyond this already push any non-zero digit far outside 32 bits (or far below
// 1); saturating here keeps the arithmetic from overflowing on "1e99999999999999999999".
constexpr std::int64_t exponent_limit = 100000;

// The parts of a number the grammar accepted.
struct decimal_text {
    bool negative = false;
    std::string digits;             // integer and fraction digits, leading zeros removed
    std::int64_t integer_count = 0; // how many of digits (may run past either end) come
                                    // before the decimal point once the exponent is applied
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view without_spaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Reads the digits at the front of text into out (when given); returns how many there were.
std::size_t take_digits(std::string_view& text, std::string* out) {
    std::size_t count = 0;
    while (count < text.size() && is_digit(text[count])) {
        if (out != nullptr) {
            *out += text[count];
        }
        ++count;
    }
    text.remove_prefix(count);
    return count;
}

bool take_sign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

bool take_exponent(std::string_view& text, std::int64_t& exponent) {
    if (text.empty() || (text.front() != 'e' && text.front() != 'E')) {
        return true;
    }
    text.remove_prefix(1);
    const bool negative = take_sign(text);
    if (text.empty() || !is_digit(text.front())) {
        return false;
    }
    std::int64_t value = 0;
    for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1)) {
        value = std::min(value * 10 + (text.front() - '0'), exponent_limit);
    }
    exponent = negative ? -value : value;
    return true;
}

bool parse(std::string_view text, decimal_text& number) {
    text = without_spaces(text);
    number.negative = take_sign(text);
    std::string digits;
    const std::size_t integer_digits = take_digits(text, &digits);
    std::size_t fraction_digits = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fraction_digits = take_digits(text, &digits);
    }
    if (integer_digits + fraction_digits == 0) {
        return false;
    }
    std::int64_t exponent = 0;
    if (!take_exponent(text, exponent) || !text.empty()) {
        return false;
    }
    const std::size_t leading_zeros = std::min(digits.find_first_not_of('0'), digits.size());
    number.digits = digits.substr(leading_zeros);
    number.integer_count = static_cast<std::int64_t>(integer_digits) -
                           static_cast<std::int64_t>(leading_zeros) + exponent;
    return true;
}

} // namespace

integer_part read_integer_part(std::string_view text) {
    decimal_text number;
    if (!parse(text, number)) {
        return {};
    }
    // Ten digits hold every 32-bit value; a first digit that is not zero in an eleventh
    // place is out of range whatever the sign.
    if (!number.digits.empty() && number.integer_count > 10) {
        return {integer_part_status::does_not_fit, 0};
    }
    std::int64_t whole = 0;
    bool has_fraction = false;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(number.digits.size()); ++i) {
        const int digit = number.digits[static_cast<std::size_t>(i)] - '0';
        if (i < number.integer_count) {
            whole = whole * 10 + digit;
        } else if (digit != 0) {
            has_fraction = true;
        }
    }
    for (std::int64_t i = static_cast<std::int64_t>(number.digits.size()); i < number.integer_count;
         ++i) {
        whole *= 10;
    }
    // Rounded down: -2.5 gives -3.
    const std::int64_t floor = number.negative ? -whole - (has_fraction ? 1 : 0) : whole;
    if (floor < INT32_MIN || floor > INT32_MAX) {
        return {integer_part_status::does_not_fit, 0};
    }
    return {integer_part_status::fits, static_cast<std::int32_t>(floor)};
}

} // namespace brimtag
