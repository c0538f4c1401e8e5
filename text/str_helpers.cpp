// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/str_helpers.h"

#include "platform/yield.h"
#include "text/utf8.h"

namespace brimtag {
namespace {

// Fields after this many are dropped by Str_Split and Str_Field.
constexpr int max_field_index = 1024;

// Cuts rest at the first separator: returns the part before it and leaves rest after it;
// without a separator the whole of rest is the field and rest becomes empty.
std::string_view cut(std::string_view& rest, std::string_view separator) {
    // An empty separator would be found at 0 and remove nothing, so a loop that cuts until rest is
    // empty would not end; npos takes the whole rest instead.
    const std::size_t at = separator.empty() ? std::string_view::npos : rest.find(separator);
    if (at == std::string_view::npos) {
        const std::string_view field = rest;
        rest = {};
        return field;
    }
    const std::string_view field = rest.substr(0, at);
    // The separator goes too: "a," leaves an empty rest after "a", so the loops below yield no
    // empty field for a trailing separator.
    rest.remove_prefix(at + separator.size());
    return field;
}

bool occurs_in(std::string_view text, std::string_view separator) {
    // An empty separator occurs nowhere: every helper then ends at once.
    return !separator.empty() && text.find(separator) != std::string_view::npos;
}

} // namespace

// A text without the separator gives an empty string even for index 0. A negative index matches no
// count and ends like one that is too high: "a,b" with index 5 gives "b".
std::string Str_Field(std::string_view text, std::string_view separator, std::int32_t index) {
    if (!occurs_in(text, separator)) {
        return {};
    }
    std::string_view rest = text;
    std::string_view field;
    std::int32_t count = 0;
    while (!rest.empty()) {
        field = cut(rest, separator);
        if (count == index) {
            return std::string(field);
        }
        ++count;
        // Index 1024 is the last that can match. After 1025 fields without a match the result is
        // empty, not the last field.
        if (count > max_field_index) {
            return {};
        }
        yield();
    }
    // An index beyond the last field gives the last field.
    return std::string(field);
}

std::optional<std::vector<std::string>> Str_Split(std::string_view text,
                                                  std::string_view separator) {
    if (!occurs_in(text, separator)) {
        return std::nullopt;
    }
    std::vector<std::string> fields;
    // A view into the caller's storage, which has to stay unchanged until the loop ends, across
    // each yield() as well.
    std::string_view rest = text;
    while (!rest.empty()) {
        fields.emplace_back(cut(rest, separator));
        // True at 1025 fields, so indexes 0 to 1024 are kept and the remaining text is dropped.
        if (fields.size() > static_cast<std::size_t>(max_field_index)) {
            break;
        }
        yield();
    }
    return fields;
}

std::int32_t Str_Count(std::string_view text, std::string_view search) {
    // An empty search would match at the same place forever, as at would not advance.
    if (search.empty()) {
        return 0;
    }
    std::int32_t count = 0;
    for (std::size_t at = text.find(search); at != std::string_view::npos;
         at = text.find(search, at + search.size())) {
        ++count;
        yield();
    }
    return count;
}

std::string Str_PadLeft(std::string_view value, std::int32_t width, std::string_view fill) {
    // A negative width becomes 0 before the unsigned comparison; cast directly it would turn into
    // a huge length.
    const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::size_t length = utf8_length(value);
    if (length >= wanted) {
        return std::string(value);
    }
    // Cut to one whole character, which may be several bytes, so that each pass adds exactly 1 to
    // length: "ab" with width 5 and fill "0x" gives "000ab".
    const std::string_view fill_character =
        fill.empty() ? std::string_view(" ") : fill.substr(0, utf8_sequence_length(fill, 0));
    std::string padding;
    while (length < wanted) {
        padding += fill_character;
        ++length;
        yield();
    }
    return padding + std::string(value);
}

// The minus sign counts as a character and stays behind the fill: -5 with width 4 and fill "0"
// gives "00-5".
std::string Str_PadLeft(std::int64_t value, std::int32_t width, std::string_view fill) {
    return Str_PadLeft(std::to_string(value), width, fill);
}

std::string Str_Replace(std::string_view text, std::string_view search,
                        std::string_view replacement) {
    if (!occurs_in(text, search)) {
        return std::string(text);
    }
    std::string result;
    std::string_view rest = text;
    // Each search starts behind the previous match: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = rest.find(search); at != std::string_view::npos; at = rest.find(search)) {
        result += rest.substr(0, at);
        result += replacement;
        rest.remove_prefix(at + search.size());
        yield();
    }
    result += rest;
    return result;
}

std::string trim_spaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    // Both positions are inclusive, hence the + 1: "  ab " has first 2 and last 3, so two bytes
    // remain.
    return std::string(text.substr(first, last - first + 1));
}

} // namespace brimtag
