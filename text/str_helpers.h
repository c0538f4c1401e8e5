// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text group of helpers. Texts are UTF-8; where a helper counts characters (the
// width of Str_PadLeft), a character is one Unicode code point. Searches are exact,
// case-sensitive matches of the whole separator or search text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// The field with that index (from 0); see text/str_helpers.cpp for the field rules.
std::string Str_Field(std::string_view text, std::string_view separator, std::int32_t index);

// The fields of the text from index 0 (at most 1025), or no list when the separator does
// not occur in the text.
std::optional<std::vector<std::string>> Str_Split(std::string_view text,
                                                  std::string_view separator);

// Occurrences of the search text, counted from the left without overlapping.
std::int32_t Str_Count(std::string_view text, std::string_view search);

// The value padded on the left with the first character of the fill text (a space when
// the fill text is empty) until it is width characters long; never shortened.
std::string Str_PadLeft(std::string_view value, std::int32_t width, std::string_view fill);
std::string Str_PadLeft(std::int64_t value, std::int32_t width, std::string_view fill);

// Every occurrence replaced, from the left; replacements are not searched again.
std::string Str_Replace(std::string_view text, std::string_view search,
                        std::string_view replacement);

// The text without leading and trailing spaces. Only the space character counts as
// blank: a tab is content.
std::string trim_spaces(std::string_view text);

} // namespace brimtag
