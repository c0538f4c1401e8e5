// SPDX-License-Identifier: GPL-3.0-or-later
// The text and path helpers with any texts: each call ends, and the answers fit together
// (a split joins back into the text, a replacement changes the length by what it
// replaced, a padded text is as wide as asked, a name holds no folder separator, a text
// as shown holds no control character and is valid UTF-8).
// Input: field index (4 bytes), width (1 byte), separator length (1 byte), separator,
// then the text.

#include "fuzz/fuzz_input.h"
#include "text/display_text.h"
#include "text/file_helpers.h"
#include "text/str_helpers.h"
#include "text/utf8.h"

#include <algorithm>

using brimtag::fuzz::check;

namespace {

// A stray byte counts as a character of its own, but a stray lead byte of the fill can
// join the value's first bytes into one character; widths are compared on valid text.
bool valid_utf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = brimtag::utf8_sequence_length(text, at);
        if (length == 1 && static_cast<unsigned char>(text[at]) >= 0x80) {
            return false;
        }
        at += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimtag;
    fuzz::input in(data, size);
    const auto index = static_cast<std::int32_t>(in.number(4));
    const std::int32_t width = in.byte();
    std::string separator;
    for (int n = in.byte() % 8; n > 0; --n) {
        separator += static_cast<char>(in.byte());
    }
    const std::string text = in.rest();

    const auto fields = Str_Split(text, separator);
    const std::int32_t count = Str_Count(text, separator);
    if (!separator.empty()) {
        const bool occurs = text.find(separator) != std::string::npos;
        check(fields.has_value() == occurs,
              "a split gives a list exactly when the separator occurs");
        check(count >= 0 && static_cast<std::size_t>(count) * separator.size() <= text.size(),
              "occurrences fit into the text");
        check((count > 0) == occurs, "the count sees what the search sees");
    }
    if (fields) {
        check(!fields->empty() && fields->size() <= 1025, "a list holds 1 to 1025 fields");
        if (!separator.empty() && fields->size() < 1025) {
            std::string joined;
            for (std::size_t i = 0; i < fields->size(); ++i) {
                joined += (i == 0 ? "" : separator) + (*fields)[i];
            }
            check(text.compare(0, joined.size(), joined) == 0 &&
                      (text.size() == joined.size() ||
                       text.size() == joined.size() + separator.size()),
                  "the fields joined by the separator give the text back");
        }
    }
    for (const std::int32_t i : {index, 0, 1, 1024, 1025}) {
        const std::string field = Str_Field(text, separator, i);
        if (fields && !separator.empty() && !field.empty()) {
            check(std::find(fields->begin(), fields->end(), field) != fields->end(),
                  "a field is one of the split's fields");
        }
    }

    const std::string replacement = text.substr(0, 3);
    const std::string replaced = Str_Replace(text, separator, replacement);
    if (!separator.empty()) {
        check(replaced.size() + static_cast<std::size_t>(count) * separator.size() ==
                  text.size() + static_cast<std::size_t>(count) * replacement.size(),
              "each occurrence gives way to the replacement");
    }

    const std::string padded = Str_PadLeft(text, width, separator);
    if (valid_utf8(text) && valid_utf8(separator)) {
        check(utf8_length(padded) ==
                  std::max<std::size_t>(static_cast<std::size_t>(width), utf8_length(text)),
              "a padded text is as wide as asked, never shorter than the value");
    }
    check(padded.size() >= text.size() &&
              padded.compare(padded.size() - text.size(), text.size(), text) == 0,
          "padding goes on the left only");

    const std::string name = File_NameOnly(text);
    check(name.find('/') == std::string::npos, "a name holds no folder separator");
    check(text.size() >= name.size() &&
              text.compare(text.size() - name.size(), name.size(), name) == 0,
          "the name ends the path");
    const std::string extension = File_Extension(name);
    check(extension.find('.') == std::string::npos, "an extension holds no dot");
    const std::string parent = File_ParentPath(text);
    check(text.compare(0, parent.size(), parent) == 0, "the parent path starts the path");
    check(parent.empty() || parent.back() == '/', "a parent path ends with the separator");

    const std::string trimmed = trim_spaces(text);
    check(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '),
          "a trimmed text has no space at either end");

    const std::string shown = escaped_for_display(text);
    check(valid_utf8(shown), "a path as shown is valid UTF-8");
    check(std::none_of(shown.begin(), shown.end(),
                       [](char c) {
                           const auto byte = static_cast<unsigned char>(c);
                           return byte < 0x20 || byte == 0x7f;
                       }),
          "a path as shown holds no control character");
    check(shown.size() >= text.size(), "escaping never drops a byte");
    return 0;
}
