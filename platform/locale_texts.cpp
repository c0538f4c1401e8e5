// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/locale_texts.h"

#include "platform/calendar.h"

#include <climits>
#include <cstddef>
#include <ctime>
#include <langinfo.h>
#include <string_view>
#include <vector>

namespace brimtag {
namespace {

// Turns the C library's locale data into separators, names and finished date and time texts. The
// locale's format strings pass through expanded, which spells out composite directives, and are
// then walked with conversion_at to find a separator, the order of the fields or a four-digit-year
// form. Finished formats end in formatted, which fills a std::tm through to_tm and hands both to
// strftime. Nothing is cached, so each call reads the locale in force at that moment. The text of
// nl_langinfo is copied at once because a later call may overwrite it.
std::string langinfo(nl_item item) {
    const char* text = nl_langinfo(item);
    return text != nullptr ? std::string(text) : std::string();
}

// Names of some locales are padded for column output (" 1月"); the padding is no part
// of the name.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The conversion letter of the strftime directive at format[at] ('%'), skipping glibc's
// flags and a field width; `end` receives the index after the directive.
char conversion_at(std::string_view format, std::size_t at, std::size_t& end) {
    std::size_t i = at + 1;
    while (i < format.size() &&
           std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
        ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        ++i;
    }
    // The E and O modifiers (alternative era or digits) are stepped over, so %Ey is reported as
    // 'y' and %Od as 'd'.
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) {
        ++i;
    }
    // A format that ends inside a directive gives '\0' and an end at the format's size, so loops
    // that continue from `end` still finish.
    if (i >= format.size()) {
        end = format.size();
        return '\0';
    }
    end = i + 1;
    return format[i];
}

// The strftime format with the composite directives spelled out, so that separators and
// the order of the fields can be read from it.
std::string expanded(std::string_view format, int depth = 0) {
    std::string out;
    for (std::size_t at = 0; at < format.size();) {
        if (format[at] != '%') {
            out += format[at++];
            continue;
        }
        std::size_t end = at;
        const char conversion = conversion_at(format, at, end);
        std::string replacement;
        switch (conversion) {
        case 'D':
            replacement = "%m/%d/%y";
            break;
        case 'F':
            replacement = "%Y-%m-%d";
            break;
        case 'T':
            replacement = "%H:%M:%S";
            break;
        case 'R':
            replacement = "%H:%M";
            break;
        // At depth 0 and 1 the locale's own 12-hour form is spelled out in turn; a %r met at depth
        // 2 becomes nothing, which ends the recursion.
        case 'r':
            // Guard against a locale whose 12-hour form refers to itself.
            replacement = depth < 2 ? expanded(langinfo(T_FMT_AMPM), depth + 1) : "";
            break;
        default:
            // Other directives are copied whole, with their flags, width and modifier, so strftime
            // still sees them as the locale wrote them.
            replacement = std::string(format.substr(at, end - at));
            break;
        }
        out += replacement;
        at = end;
    }
    return out;
}

// The limit of 3 counts bytes, not characters. A single 年 is three bytes in UTF-8 and passes it,
// but is then refused because its bytes lie above the ASCII range; letters, digits and control
// characters are refused too.
bool is_separator_text(std::string_view text) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool punctuation =
            byte == ' ' || (byte > ' ' && byte < 0x7F && !(byte >= '0' && byte <= '9') &&
                            !(byte >= 'A' && byte <= 'Z') && !(byte >= 'a' && byte <= 'z'));
        if (!punctuation) {
            return false;
        }
    }
    return true;
}

// The text between the first two directives of a strftime format when it is short
// punctuation (".", "/", "-", ". "); otherwise the fallback. Locales that write words
// between the fields (年, 時) keep the fallback.
std::string separator_of(std::string_view format, std::string fallback) {
    // Expansion must come first: a bare %D has no second directive to measure to. As "%m/%d/%y"
    // its first directive ends at index 2, the next '%' is at 3, and the text between is "/".
    const std::string full = expanded(format);
    const auto first = full.find('%');
    if (first == std::string::npos) {
        return fallback;
    }
    std::size_t after_first = first;
    conversion_at(full, first, after_first);
    const auto second = full.find('%', after_first);
    if (second == std::string::npos) {
        return fallback;
    }
    const std::string between = full.substr(after_first, second - after_first);
    return is_separator_text(between) ? between : fallback;
}

std::tm to_tm(const local_date_time& value) {
    std::tm parts{};
    // tm_year counts from 1900. The subtraction would overflow an int for years below INT_MIN +
    // 1900, so those are held at INT_MIN.
    parts.tm_year = value.year >= INT_MIN + 1900 ? value.year - 1900 : INT_MIN;
    parts.tm_mon = value.month - 1;
    parts.tm_mday = value.day;
    parts.tm_hour = value.hour;
    parts.tm_min = value.minute;
    parts.tm_sec = value.second;
    parts.tm_wday = day_of_week(value.year, value.month, value.day);
    // tm_yday counts from 0, as tm_mon does, hence the 1 taken off.
    parts.tm_yday = day_of_year(value.year, value.month, value.day) - 1;
    // A negative value tells the C library that it is not known whether summer time applies.
    parts.tm_isdst = -1;
    return parts;
}

// The buffers tried are 128, 512, 2048 and 8192 bytes. A text that does not fit the last one with
// its terminator comes back empty, just as an empty format does.
std::string formatted(const std::string& format, const local_date_time& value) {
    if (format.empty()) {
        return {};
    }
    const std::tm parts = to_tm(value);
    // strftime gives 0 both for "too small" and for an empty result; a few growing
    // buffers settle it.
    for (std::size_t size = 128; size <= 8192; size *= 4) {
        std::vector<char> buffer(size);
        const std::size_t length =
            std::strftime(buffer.data(), buffer.size(), format.c_str(), &parts);
        if (length > 0) {
            return std::string(buffer.data(), length);
        }
    }
    return {};
}

// The locale's date form with a four-digit year (%y would make stamps of different
// centuries alike) and days without the space padding of %e.
std::string short_date_format() {
    const std::string date = expanded(langinfo(D_FMT));
    std::string out;
    for (std::size_t at = 0; at < date.size();) {
        if (date[at] != '%') {
            out += date[at++];
            continue;
        }
        std::size_t end = at;
        const char conversion = conversion_at(date, at, end);
        // The whole directive is replaced, modifier included, so both %y and %Ey become %Y. The C
        // locale's "%m/%d/%y" turns into "%m/%d/%Y".
        if (conversion == 'y') {
            out += "%Y";
        } else if (conversion == 'e') {
            out += "%-d";
        } else {
            out += date.substr(at, end - at);
        }
        at = end;
    }
    return out.empty() ? std::string("%m/%d/%Y") : out;
}

enum class field_order { month_day_year, day_month_year, year_month_day };

// Collects d, m and y in the order in which they first appear, so "%d.%m.%Y" gives "dmy", and lets
// the first letter alone decide. Directives for other things, such as a weekday name, add no
// letter. A form that starts with the month, or names no field at all, counts as month-day-year.
field_order date_field_order() {
    const std::string date = expanded(langinfo(D_FMT));
    std::string order;
    for (std::size_t at = 0; at < date.size();) {
        if (date[at] != '%') {
            ++at;
            continue;
        }
        std::size_t end = at;
        char field = '\0';
        switch (conversion_at(date, at, end)) {
        case 'd':
        case 'e':
            field = 'd';
            break;
        case 'm':
        case 'b':
        case 'B':
        case 'h':
            field = 'm';
            break;
        case 'y':
        case 'Y':
        case 'C':
            field = 'y';
            break;
        default:
            break;
        }
        if (field != '\0' && order.find(field) == std::string::npos) {
            order += field;
        }
        at = end;
    }
    if (order.rfind("d", 0) == 0) {
        return field_order::day_month_year;
    }
    if (order.rfind("y", 0) == 0) {
        return field_order::year_month_day;
    }
    return field_order::month_day_year;
}

} // namespace

std::string locale_date_separator() {
    return separator_of(langinfo(D_FMT), "/");
}

std::string locale_time_separator() {
    return separator_of(langinfo(T_FMT), ":");
}

std::string locale_day_name(int weekday, name_length length) {
    if (weekday < 0 || weekday > 6) {
        return {};
    }
    // DAY_1 and ABDAY_1 stand for Sunday and the other days follow in sequence, so weekday 3
    // reaches DAY_4, Wednesday. The range check above keeps the sum from running into unrelated
    // items.
    const nl_item first = length == name_length::full_name ? DAY_1 : ABDAY_1;
    return trimmed(langinfo(static_cast<nl_item>(first + weekday)));
}

std::string locale_month_name(int month, name_length length) {
    if (month < 1 || month > 12) {
        return {};
    }
    // Months count from 1 here and MON_1 is January, so month 12 must add 11 to reach MON_12.
    const nl_item first = length == name_length::full_name ? MON_1 : ABMON_1;
    return trimmed(langinfo(static_cast<nl_item>(first + month - 1)));
}

std::string locale_morning_text() {
    const std::string text = langinfo(AM_STR);
    return text.empty() ? std::string("AM") : text;
}

std::string locale_afternoon_text() {
    const std::string text = langinfo(PM_STR);
    return text.empty() ? std::string("PM") : text;
}

std::string locale_short_date(const local_date_time& value) {
    return formatted(short_date_format(), value);
}

// The locale supplies the names and the choice among three orders; the commas and spaces are fixed
// here.
std::string locale_long_date(const local_date_time& value) {
    switch (date_field_order()) {
    case field_order::day_month_year:
        return formatted("%A, %-d %B %Y", value);
    case field_order::year_month_day:
        return formatted("%A, %Y %B %-d", value);
    case field_order::month_day_year:
        break;
    }
    return formatted("%A, %B %-d, %Y", value);
}

// The form goes to strftime unexpanded, since strftime resolves composites such as %T and %r
// itself.
std::string locale_time(const local_date_time& value) {
    const std::string time = langinfo(T_FMT);
    return formatted(time.empty() ? std::string("%H:%M:%S") : time, value);
}

} // namespace brimtag
