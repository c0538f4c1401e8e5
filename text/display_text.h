// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace brimtag {

// A path or a line holding one, as the program shows it: on standard output and standard
// error, in the result box, the error view and the name preview. A file name may hold any
// byte but "/" and NUL, so a name could otherwise start a new line of its own or drive the
// terminal. Shown escaped, in this one form:
//   \\           a backslash
//   \n \r \t     a line feed, a carriage return, a tab
//   \xHH         every other byte of a control character (C0, DEL, C1), of the line and
//                paragraph separators U+2028 and U+2029, of the controls that reorder
//                right-to-left text (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
//                U+2069), of the characters that show nothing (U+200B to U+200D, U+2060,
//                U+FEFF), and every byte that is not part of valid UTF-8 (two small hex
//                digits each)
// Everything else is shown as it is, so the form can be read back without doubt and two
// different texts never look alike. What the program keeps (the error list, the file
// list) keeps the bytes as they were.
std::string escaped_for_display(std::string_view text);

// The same form between single quotes, a quote inside shown as \': how every path and
// name in a line of the program's own words is shown ("cannot copy '<path>': ...").
std::string quoted_for_display(std::string_view text);

} // namespace brimtag
