// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Composing a candidate name is a pure step: the parts of the source's name, the naming
// options of one attempt and the counter text go in, a file name comes out. The search
// (engine/name_search.h) and the copy (engine/safe_copy.h) stand around it.

#include "state/add_text_type.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brimtag {

// The source's file name split at its last ".": "archive.tar.gz" gives base "archive.tar"
// and ext "gz"; "README" gives base "README" and no ext; ".profile" gives an empty base.
struct name_parts {
    std::string base;
    std::string ext;
};

// Split with the path helpers File_NameOnly and File_Extension, which yield as they go.
name_parts split_name_parts(std::string_view source);

// The same split without yielding, for the name preview that runs inside a handler.
name_parts split_name_parts_quietly(std::string_view source);

// The naming options one attempt reads from the program state.
struct name_options {
    bool use_front = false;
    std::string front;
    bool use_rear = false;
    std::string rear;
    add_text_type type = add_text_type::digits;
    std::string date_time;
    std::string bad_chars;
};

// The date-time text with every character that occurs in bad_chars replaced by "_".
std::string clean_date_time(std::string_view text, std::string_view bad_chars);

// base, front text (when switched on), the inserted text (the cleaned date-time text for
// the date-time type, the counter text otherwise), rear text (when switched on), then "."
// and ext when there is an ext. Front and rear texts go in unchanged.
std::string compose_name(const name_parts& parts, const name_options& options,
                         std::string_view counter_text);

// The longest file name, in bytes, that Linux file systems take.
inline constexpr std::size_t longest_name = 255;

// True when the name is one plain entry of a folder: not empty, not "." or "..", no "/"
// and no NUL (either would make the name address something else), at most longest_name
// bytes. A composed name that is not plain is never looked up nor created.
bool is_plain_name(std::string_view name);

} // namespace brimtag
