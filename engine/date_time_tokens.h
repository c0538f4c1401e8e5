// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A date-time format read into tokens, left to right, before anything is formatted: the
// 12-hour clock holds for the whole format when any morning/afternoon token appears in
// it, wherever that token stands.

#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

enum class date_time_token_kind {
    literal,          // text copied as it stands
    year4,            // yyyy
    year2,            // yy
    day_of_year,      // y
    quarter,          // q
    month,            // m
    month2,           // mm
    month_short_name, // mmm
    month_full_name,  // mmmm
    day,              // d
    day2,             // dd
    day_short_name,   // ddd
    day_full_name,    // dddd
    short_date,       // ddddd
    long_date,        // dddddd
    weekday,          // w
    week_of_year,     // ww
    hour,             // h
    hour2,            // hh
    minute,           // n, or m after an hour
    minute2,          // nn, or mm after an hour
    second,           // s
    second2,          // ss
    half_of_day,      // AM/PM, am/pm, A/P, a/p: the two texts as written
    locale_half,      // AMPM: the locale's morning and afternoon texts
    date_separator,   // /
    time_separator,   // :
    general,          // c, the general date-time text
    time,             // ttttt, the locale's time form
};

struct date_time_token {
    date_time_token_kind kind = date_time_token_kind::literal;
    std::string text;      // the literal, or the morning text of half_of_day
    std::string afternoon; // the afternoon text of half_of_day
};

std::vector<date_time_token> read_date_time_format(std::string_view format);

// True when a morning/afternoon token puts the format's hours on the 12-hour clock.
bool uses_twelve_hour_clock(const std::vector<date_time_token>& tokens);

} // namespace brimtag
