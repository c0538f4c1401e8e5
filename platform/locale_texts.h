// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's date and time texts, read from the LC_TIME category of the calling thread's
// locale (the program sets it from the environment at start; tests pin it with
// setlocale or uselocale). All names and forms are UTF-8 when the locale is.

#include "platform/clock.h"

#include <string>

namespace brimtag {

// The character(s) that separate day, month and year in the locale's short date, or "/"
// when its date form has no punctuation there (the C locale gives "/").
std::string locale_date_separator();

// The same for hours, minutes and seconds in the locale's time form; ":" by default.
std::string locale_time_separator();

enum class name_length { short_name, full_name };

// weekday 0 (Sunday) to 6; empty for any other number.
std::string locale_day_name(int weekday, name_length length);

// month 1 to 12; empty for any other number.
std::string locale_month_name(int month, name_length length);

// The locale's morning and afternoon texts; "AM" and "PM" where the locale has none (a
// 24-hour locale), so a 12-hour stamp never loses its half of the day.
std::string locale_morning_text();
std::string locale_afternoon_text();

// The locale's short date form, always with a four-digit year: 01/15/2003 in the C
// locale, 15.01.2003 in a German one.
std::string locale_short_date(const local_date_time& value);

// A long date with the full day and month names, in the order of the locale's short
// date: "Wednesday, January 15, 2003" for month-day-year locales, "Mittwoch, 15 Januar
// 2003" for day-month-year ones, "Wednesday, 2003 January 15" for year-first ones.
std::string locale_long_date(const local_date_time& value);

// The locale's time form: 09:05:07 in the C locale, 09:05:07 AM in a US one.
std::string locale_time(const local_date_time& value);

} // namespace brimtag
