// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Calendar arithmetic on the proleptic Gregorian calendar. Every function accepts any
// value without undefined behaviour; a month outside 1 to 12 gives a meaningless but
// harmless result, so a damaged clock value never brings the program down.

namespace brimtag {

bool is_leap_year(long long year);

// 0 (Sunday) to 6 (Saturday).
int day_of_week(long long year, int month, int day);

// 1 for 1 January, up to 366 on 31 December of a leap year.
int day_of_year(long long year, int month, int day);

// 28 to 31; 31 for a month outside 1 to 12.
int days_in_month(long long year, int month);

} // namespace brimtag
