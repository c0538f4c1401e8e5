// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/file_filter.h"

#include "text/utf8.h"

namespace brimtag {

// Decides whether a directory entry belongs in a file list, by its attributes and by its name. The
// two tests are independent: admitted looks only at flags, while name_pattern splits its text once
// in the constructor and then tries each piece through wildcard_match until one fits. No state
// changes after construction, so one pattern can test many names.
bool admitted(const file_attributes& attributes, const attribute_filter& filter) {
    const bool kind_admitted =
        attributes.regular ? (filter.normal || filter.archive) : filter.system;
    if (!kind_admitted) {
        return false;
    }
    if (attributes.hidden && !filter.hidden) {
        return false;
    }
    if (attributes.read_only && !filter.read_only) {
        return false;
    }
    return true;
}

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// Backtracking over the last "*" only: linear enough for file names.
bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_name = 0;
    // Example: "*ab" against "aab". The star first takes nothing, "a" matches, then "b" fails on
    // the second "a"; the star takes one character more, matching resumes at index 1 and succeeds.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += utf8_sequence_length(name, n);
        } else if (p < pattern.size() && lower_ascii(pattern[p]) == lower_ascii(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // Growing by a whole UTF-8 sequence keeps a retry from starting in the middle of a
            // character, where "?" would count wrongly.
            star_name += utf8_sequence_length(name, star_name);
            n = star_name;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern can only match if it is all stars.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

name_pattern::name_pattern(std::string_view text) {
    while (true) {
        const std::size_t cut = text.find(';');
        const std::string_view piece = trimmed(text.substr(0, cut));
        if (!piece.empty()) {
            patterns_.emplace_back(piece);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        text.remove_prefix(cut + 1);
    }
}

bool name_pattern::matches(std::string_view name) const {
    if (patterns_.empty()) {
        return true;
    }
    for (const std::string& pattern : patterns_) {
        // wildcard_match alone would want a dot and turn down a name such as "README".
        if (pattern == "*.*" || wildcard_match(pattern, name)) {
            return true;
        }
    }
    return false;
}

} // namespace brimtag
