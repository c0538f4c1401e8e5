// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/exif_date_time.h"

#include "platform/calendar.h"

namespace brimtag {
namespace {

// The number of `digits` digits at `at`, or -1.
int number_at(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        // Signs and blanks are refused as well, so " 5" gives -1 and not 5.
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool date_separator(char c) {
    return c == ':' || c == '-';
}

std::string_view without_padding(std::string_view text) {
    // NULs and blanks may be mixed at the end; a text of nothing else becomes empty and fails the
    // length test.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<local_date_time> read_exif_date_time(std::string_view text) {
    text = without_padding(text);
    // YYYY:MM:DD HH:MM:SS, nineteen characters
    if (text.size() != 19 || !date_separator(text[4]) || text[7] != text[4] ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    // The length is known to be 19 here, so every position below lies inside the text.
    local_date_time value;
    value.year = number_at(text, 0, 4);
    value.month = number_at(text, 5, 2);
    value.day = number_at(text, 8, 2);
    value.hour = number_at(text, 11, 2);
    value.minute = number_at(text, 14, 2);
    value.second = number_at(text, 17, 2);
    // A -1 from number_at falls below each lower bound, so a field that is not all digits is
    // refused here. The month is checked before it picks the month's length: 2023:02:29 fails as
    // 29 > 28. A leap second, 60, is refused too.
    if (value.year < 1 || value.month < 1 || value.month > 12 || value.day < 1 ||
        value.day > days_in_month(value.year, value.month) || value.hour < 0 || value.hour > 23 ||
        value.minute < 0 || value.minute > 59 || value.second < 0 || value.second > 59) {
        return std::nullopt;
    }
    return value;
}

} // namespace brimtag
