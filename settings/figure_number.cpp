/*
 * Turns decimal text into a 32-bit whole number, rounded down, without floating point. read_figure
 * consumes a view from the front: sign, whole digits, fraction, exponent; anything left over makes
 * it not a number. It then joins the digits and works out from the exponent how many of them lie
 * before the decimal point, so rounding and the range check need only 64-bit integers.
 */
#include "settings/figure_number.h"

#include <cstddef>
#include <string>

namespace brimtag {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view take_digits(std::string_view& rest) {
    std::size_t count = 0;
    while (count < rest.size() && is_digit(rest[count])) {
        ++count;
    }
    const std::string_view digits = rest.substr(0, count);
    rest.remove_prefix(count);
    return digits;
}

// The exponent's digits as a number, held at a bound far beyond any width that matters.
std::int64_t exponent_value(std::string_view digits) {
    constexpr std::int64_t bound = 1'000'000'000;
    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        // Checked after each digit, so value never grows past about ten times the bound and cannot
        // overflow, however many digits follow.
        if (value > bound) {
            return bound;
        }
    }
    return value;
}

} // namespace

figure_value read_figure(std::string_view text) {
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const std::string_view whole = take_digits(rest);
    std::string_view fraction;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        fraction = take_digits(rest);
    }
    if (whole.empty() && fraction.empty()) {
        return {};
    }
    std::int64_t exponent = 0;
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        bool exponent_negative = false;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            exponent_negative = rest.front() == '-';
            rest.remove_prefix(1);
        }
        const std::string_view digits = take_digits(rest);
        if (digits.empty()) {
            return {};
        }
        exponent = exponent_negative ? -exponent_value(digits) : exponent_value(digits);
    }
    if (!rest.empty()) {
        return {};
    }

    // The number is the digit string times ten to the power of scale.
    std::string digits = std::string(whole) + std::string(fraction);
    const std::size_t first_significant = digits.find_first_not_of('0');
    // Zero is answered before the exponent counts; "0e20" would otherwise look out of range.
    if (first_significant == std::string::npos) {
        return {figure_reading::number, 0};
    }
    digits.erase(0, first_significant);
    const std::int64_t scale = exponent - static_cast<std::int64_t>(fraction.size());
    // "12.345e1" gives the digits 12345, scale 1 - 3 = -2 and whole_length 3, so 123 is whole and
    // 45 the fraction. For "0.005" whole_length is -2 and no digit is whole.
    const std::int64_t whole_length = static_cast<std::int64_t>(digits.size()) + scale;

    // Ten digits are enough for any 32-bit value; more put the number out of range.
    if (whole_length > 10) {
        return {figure_reading::out_of_range, 0};
    }
    std::int64_t magnitude = 0;
    bool has_fraction = false;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(digits.size()); ++i) {
        const char digit = digits[static_cast<std::size_t>(i)];
        if (i < whole_length) {
            magnitude = magnitude * 10 + (digit - '0');
        } else if (digit != '0') {
            has_fraction = true;
        }
    }
    // Zeros the exponent adds: "5e3" has one digit and whole_length 4, so 5 becomes 5000.
    for (std::int64_t i = static_cast<std::int64_t>(digits.size()); i < whole_length; ++i) {
        magnitude *= 10;
    }
    std::int64_t floor_value = negative ? -magnitude : magnitude;
    // Dropping the fraction rounds towards zero, so a negative number goes one lower: -123.45
    // gives -124.
    if (negative && has_fraction) {
        floor_value -= 1;
    }
    if (floor_value < INT32_MIN || floor_value > INT32_MAX) {
        return {figure_reading::out_of_range, 0};
    }
    return {figure_reading::number, static_cast<std::int32_t>(floor_value)};
}

} // namespace brimtag
