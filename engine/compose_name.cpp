// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/compose_name.h"

#include "platform/path_separator.h"
#include "text/file_helpers.h"
#include "text/utf8.h"

namespace brimtag {

namespace {

// base is the name without its last "." and the extension, or the whole name when there is
// no extension.
name_parts from_name_and_ext(const std::string& name, std::string ext) {
    name_parts parts;
    // The extra 1 drops the dot: "archive.tar.gz" has 14 bytes, so 14 - 2 - 1 keeps the 11 of
    // "archive.tar". A name ending in a dot has an empty ext and stays whole, dot included.
    parts.base = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
    parts.ext = std::move(ext);
    return parts;
}

} // namespace

name_parts split_name_parts(std::string_view source) {
    const std::string name = File_NameOnly(source);
    return from_name_and_ext(name, File_Extension(name));
}

name_parts split_name_parts_quietly(std::string_view source) {
    const std::size_t slash = source.rfind(path_separator);
    // Without a separator the whole source is the name; a source ending in one gives an empty
    // name.
    const std::string name(slash == std::string_view::npos ? source : source.substr(slash + 1));
    const std::size_t dot = name.rfind('.');
    return from_name_and_ext(name, dot == std::string::npos ? std::string() : name.substr(dot + 1));
}

std::string clean_date_time(std::string_view text, std::string_view bad_chars) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Both loops advance by this length, so it must be at least 1 or they would never end.
        const std::size_t length = utf8_sequence_length(text, at);
        const std::string_view character = text.substr(at, length);
        // A character is bad when the same character stands somewhere in bad_chars;
        // comparing whole characters keeps a multi-byte character from matching a part
        // of another.
        bool bad = false;
        for (std::size_t b = 0; b < bad_chars.size() && !bad;) {
            const std::size_t bad_length = utf8_sequence_length(bad_chars, b);
            bad = bad_chars.substr(b, bad_length) == character;
            b += bad_length;
        }
        if (bad) {
            // One "_" stands for the whole character, however many bytes it had, so the result
            // never outgrows the reserved size.
            cleaned += '_';
        } else {
            cleaned += character;
        }
        at += length;
    }
    return cleaned;
}

// Base "photo", front "_", counter "001", rear "x" and ext "jpg" give "photo_001x.jpg". Nothing is
// checked here, so the result may still fail is_plain_name.
std::string compose_name(const name_parts& parts, const name_options& options,
                         std::string_view counter_text) {
    std::string name = parts.base;
    if (options.use_front) {
        name += options.front;
    }
    if (options.type == add_text_type::date_time) {
        // The counter text is ignored here, so with unchanged options every attempt composes the
        // same name.
        name += clean_date_time(options.date_time, options.bad_chars);
    } else {
        name += counter_text;
    }
    if (options.use_rear) {
        name += options.rear;
    }
    if (!parts.ext.empty()) {
        name += '.';
        name += parts.ext;
    }
    return name;
}

bool is_plain_name(std::string_view name) {
    // The size counts bytes, not characters: 128 two-byte characters make 256 and are refused,
    // while 255 bytes pass.
    return !name.empty() && name != "." && name != ".." && name.size() <= longest_name &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace brimtag
