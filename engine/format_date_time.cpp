// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_engine.h"

#include "engine/date_time_tokens.h"
#include "platform/calendar.h"
#include "platform/locale_texts.h"

#include <string>

namespace brimtag {
namespace {

using kind = date_time_token_kind;

// The number with at least `width` digits, zeros in front.
std::string padded(long long number, std::size_t width) {
    // The sign is set aside so that the zeros go between it and the digits: -5 with width 4 gives
    // "-0005". The width does not count the sign.
    const bool negative = number < 0;
    std::string digits = std::to_string(negative ? -number : number);
    // Longer numbers are never cut: 12345 with width 4 stays "12345".
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return negative ? "-" + digits : digits;
}

std::string general_text(const local_date_time& value) {
    const std::string date = locale_short_date(value);
    // A moment at exactly 00:00:00 shows its date alone; one second later the time is added.
    if (value.hour == 0 && value.minute == 0 && value.second == 0) {
        return date;
    }
    return date + " " + locale_time(value);
}

// Weeks begin on Sunday and week 1 is the week that holds 1 January, so a year has 53 or
// 54 partial weeks.
int week_of_year(const local_date_time& value) {
    // Weekdays count from 0 for Sunday, so this is the number of days week 1 lacks at its front.
    // With 1 January on a Saturday (6), day 1 gives (0 + 6) / 7 + 1 = 1 and day 2, the Sunday,
    // gives 7 / 7 + 1 = 2.
    const int first_weekday = day_of_week(value.year, 1, 1);
    const int day = day_of_year(value.year, value.month, value.day);
    return (day - 1 + first_weekday) / 7 + 1;
}

int clock_hour(int hour, bool twelve_hour) {
    if (!twelve_hour) {
        return hour;
    }
    // The second modulo keeps the result in 0 to 11 even for a negative hour. Hours 0 and 12 both
    // give 0 and are shown as 12; 13 gives 1 and 23 gives 11.
    const int within = ((hour % 12) + 12) % 12;
    return within == 0 ? 12 : within;
}

// `twelve_hour` changes the two hour tokens only; the half-of-day tokens test the 24-hour value,
// so they stay right on either clock.
std::string value_of(const date_time_token& token, const local_date_time& value, bool twelve_hour) {
    const long long year = value.year;
    switch (token.kind) {
    case kind::literal:
        return token.text;
    case kind::year4:
        return padded(year, 4);
    case kind::year2:
        // In C++ the remainder takes the sign of the year, so 100 is added before the second
        // modulo: 2005 gives "05", and -1 gives "99" rather than a negative number.
        return padded(((year % 100) + 100) % 100, 2);
    case kind::day_of_year:
        return std::to_string(day_of_year(year, value.month, value.day));
    case kind::quarter:
        // Months 1 to 3 give quarter 1: month 3 is 2 / 3 + 1 = 1, month 4 is 3 / 3 + 1 = 2.
        return std::to_string((value.month - 1) / 3 + 1);
    case kind::month:
        return std::to_string(value.month);
    case kind::month2:
        return padded(value.month, 2);
    case kind::month_short_name:
        return locale_month_name(value.month, name_length::short_name);
    case kind::month_full_name:
        return locale_month_name(value.month, name_length::full_name);
    case kind::day:
        return std::to_string(value.day);
    case kind::day2:
        return padded(value.day, 2);
    case kind::day_short_name:
        return locale_day_name(day_of_week(year, value.month, value.day), name_length::short_name);
    case kind::day_full_name:
        return locale_day_name(day_of_week(year, value.month, value.day), name_length::full_name);
    case kind::short_date:
        return locale_short_date(value);
    case kind::long_date:
        return locale_long_date(value);
    case kind::weekday:
        // Shifts the count from 0 to 1, so Sunday is 1 and Saturday 7.
        return std::to_string(day_of_week(year, value.month, value.day) + 1);
    case kind::week_of_year:
        return std::to_string(week_of_year(value));
    case kind::hour:
        return std::to_string(clock_hour(value.hour, twelve_hour));
    case kind::hour2:
        return padded(clock_hour(value.hour, twelve_hour), 2);
    case kind::minute:
        return std::to_string(value.minute);
    case kind::minute2:
        return padded(value.minute, 2);
    case kind::second:
        return std::to_string(value.second);
    case kind::second2:
        return padded(value.second, 2);
    case kind::half_of_day:
        // Noon (12) already takes the afternoon text, midnight (0) the morning text.
        return value.hour < 12 ? token.text : token.afternoon;
    case kind::locale_half:
        return value.hour < 12 ? locale_morning_text() : locale_afternoon_text();
    case kind::date_separator:
        return locale_date_separator();
    case kind::time_separator:
        return locale_time_separator();
    case kind::general:
        return general_text(value);
    case kind::time:
        return locale_time(value);
    }
    return {};
}

} // namespace

std::string Format_DateTime(const local_date_time& value, std::string_view format) {
    if (format.empty()) {
        return general_text(value);
    }
    // All tokens are read before the first is formatted, as a half-of-day token at the end changes
    // hours before it: at 15:00 an `hh` then gives "03" instead of "15".
    const std::vector<date_time_token> tokens = read_date_time_format(format);
    const bool twelve_hour = uses_twelve_hour_clock(tokens);
    std::string text;
    for (const date_time_token& token : tokens) {
        text += value_of(token, value, twelve_hour);
    }
    return text;
}

} // namespace brimtag
