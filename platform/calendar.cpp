// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/calendar.h"

namespace brimtag {
namespace {
// Days since 1 January 1970 of a civil date (the month clamped into 1 to 12 so that
// nothing overflows or indexes out of range).
long long days_from_civil(long long year, int month, int day) {
    if (month < 1) {
        month = 1;
    } else if (month > 12) {
        month = 12;
    }
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long year_of_era = year - era * 400;
    const long long shifted_month = month > 2 ? month - 3 : month + 9;
    const long long day_of_era_year = (153 * shifted_month + 2) / 5 + day - 1;
    const long long day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_era_year;
    return era * 146097 + day_of_era - 719468;
}
} // namespace

bool is_leap_year(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int day_of_week(long long year, int month, int day) {
    // 1 January 1970 was a Thursday (4).
    const long long weekday = (days_from_civil(year, month, day) + 4) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

int day_of_year(long long year, int month, int day) {
    return static_cast<int>(days_from_civil(year, month, day) - days_from_civil(year, 1, 1) + 1);
}

int days_in_month(long long year, int month) {
    switch (month) {
    case 2:
        return is_leap_year(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

} // namespace brimtag
