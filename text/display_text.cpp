// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/display_text.h"

namespace brimtag {
namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[at] (no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0 when none starts there.
std::size_t valid_sequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!continuation(static_cast<unsigned char>(byte(i)))) {
            return 0;
        }
    }
    return length;
}

// The code point of a valid sequence (valid_sequence gave its length).
char32_t code_point(std::string_view sequence) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    static const unsigned lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = at(0) & lead_bits[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        point = (point << 6) | (at(i) & 0x3Fu);
    }
    return point;
}

// A character that is shown by its bytes: the C1 controls; the two separators that break a
// line in a text view; the controls that reorder text shown right to left (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), and the characters that show
// nothing at all (U+200B to U+200D, U+2060, U+FEFF). Shown raw, "j.txt" and "j" U+200B
// ".txt" would look alike, and a line could be reordered within itself.
bool shown_by_bytes(std::string_view sequence) {
    const char32_t c = code_point(sequence);
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || c == 0x2060 ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void append_hex(std::string& out, unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

void append_escaped(std::string& out, std::string_view text, bool in_quotes) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = valid_sequence(text, at);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\'' && in_quotes) {
            out += "\\'";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F || length == 0) {
            append_hex(out, byte);
        } else if (shown_by_bytes(text.substr(at, length))) {
            for (std::size_t i = 0; i < length; ++i) {
                append_hex(out, static_cast<unsigned char>(text[at + i]));
            }
        } else {
            out.append(text.substr(at, length));
        }
        at += length == 0 ? 1 : length;
    }
}

} // namespace

std::string escaped_for_display(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, false);
    return out;
}

std::string quoted_for_display(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    append_escaped(out, text, true);
    out += '\'';
    return out;
}

} // namespace brimtag
