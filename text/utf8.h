// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace brimtag {

// The length in bytes of the UTF-8 character that starts at text[at]; a byte that starts
// no valid sequence is a character of its own, so any byte string (a file name that is
// not valid UTF-8, say) splits into characters.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// Number of characters (Unicode code points) in the text, by the rule above.
std::size_t utf8_length(std::string_view text);

} // namespace brimtag
