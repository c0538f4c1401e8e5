// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_parser.h"

namespace brimtag {
namespace {

// Splits a profile text into lines, looks values up in them and changes single entries, keeping
// each line's text and line end so that the whole can be put back byte for byte. Nothing is
// indexed: a lookup classifies the lines afresh, finds the section's header, then scans from there
// to the next header. Reads and writes share this path, so both settle on the same first match. A
// write checks its texts before it touches a line, then rewrites the entry in place, inserts it
// into its section, or appends a new section.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Works without the locale. The bytes of a multi-byte UTF-8 character are all outside A to Z, so
// they pass unchanged and such names match only byte for byte.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

bool has_line_break_or_nul(std::string_view text) {
    // The length 3 is given because a view built from the bare literal would stop at the NUL and
    // leave it out of the search.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

enum class line_kind { blank, comment, header, entry };

line_kind kind_of(std::string_view text) {
    const std::string_view trimmed = trim_blanks(text);
    if (trimmed.empty()) {
        return line_kind::blank;
    }
    if (trimmed.front() == ';') {
        return line_kind::comment;
    }
    if (trimmed.front() == '[') {
        return line_kind::header;
    }
    return line_kind::entry;
}

// The name of a header line: from after the "[" to the first "]" or the line end.
std::string_view header_name(std::string_view text) {
    // Only for lines that kind_of calls a header: the "[" is then certain to be there, while
    // substr(1) on an empty text would throw.
    std::string_view inner = trim_blanks(text).substr(1);
    const std::size_t close = inner.find(']');
    if (close != std::string_view::npos) {
        inner = inner.substr(0, close);
    }
    return trim_blanks(inner);
}

// The key of an entry line, or nothing when the line holds no "=".
std::optional<std::string_view> entry_key(std::string_view text) {
    // A line such as "=x" gives an empty key, which differs from no key at all.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return trim_blanks(text.substr(0, equals));
}

std::string entry_value(std::string_view text) {
    // Needs a line that holds "=". The first one splits the line, so "a=b=c" gives "b=c".
    std::string_view value = trim_blanks(text.substr(text.find('=') + 1));
    // The size check keeps a lone quotation mark from counting as both ends of a pair. One pair at
    // most is removed, which lets stored_value_text protect a quoted value with an outer pair.
    if (value.size() >= 2 && is_quote(value.front()) && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

} // namespace

// For example, 'x' with its single quotes is stored as "'x'", and entry_value takes off just the
// outer pair. An empty value is stored bare and reads back empty.
std::string stored_value_text(std::string_view value) {
    const bool needs_quotes =
        !value.empty() &&
        (is_blank(value.front()) || is_blank(value.back()) ||
         (value.size() >= 2 && is_quote(value.front()) && value.back() == value.front()));
    if (!needs_quotes) {
        return std::string(value);
    }
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

profile_document profile_document::parse(std::string_view content) {
    profile_document document;
    if (content.starts_with(byte_order_mark)) {
        document.bom_ = std::string(byte_order_mark);
        content.remove_prefix(byte_order_mark.size());
    }
    bool first_end_seen = false;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        const bool has_newline = newline != std::string_view::npos;
        // Without a newline the count is npos, so the piece is all that remains. A "\r" that is
        // not at the end of a piece stays part of the line's text.
        std::string_view piece = content.substr(0, newline);
        content = has_newline ? content.substr(newline + 1) : std::string_view();
        const bool has_return = piece.ends_with('\r');
        if (has_return) {
            piece.remove_suffix(1);
        }
        // The line end is picked whole from the four there are: inserting the "\r" in
        // front of a "\n" already held makes GCC 12 warn of an overlapping copy.
        std::string end = has_return ? (has_newline ? "\r\n" : "\r") : (has_newline ? "\n" : "");
        if (!first_end_seen && !end.empty()) {
            // New lines follow the file's own line ends.
            document.new_line_end_ = end == "\r\n" ? "\r\n" : "\n";
            first_end_seen = true;
        }
        document.lines_.push_back({std::string(piece), std::move(end)});
    }
    return document;
}

std::string profile_document::serialize() const {
    std::string content = bom_;
    for (const line& each : lines_) {
        content += each.text;
        content += each.end;
    }
    return content;
}

std::optional<std::size_t> profile_document::find_section(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (kind_of(lines_[i].text) == line_kind::header &&
            same_name(header_name(lines_[i].text), section)) {
            return i;
        }
    }
    return std::nullopt;
}

// Gives the index one past the section's last line, or lines_.size() for the last section. A
// second header of the same name ends the section too; the two are not merged.
std::size_t profile_document::section_end(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && kind_of(lines_[i].text) != line_kind::header) {
        ++i;
    }
    return i;
}

std::optional<std::size_t> profile_document::find_entry(std::size_t header,
                                                        std::string_view key) const {
    const std::size_t end = section_end(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (kind_of(lines_[i].text) != line_kind::entry) {
            continue;
        }
        const std::optional<std::string_view> found = entry_key(lines_[i].text);
        if (found && same_name(*found, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// An entry "key=" gives an empty string; nothing is returned only when the section or the key is
// missing.
std::optional<std::string> profile_document::value(std::string_view section,
                                                   std::string_view key) const {
    const std::optional<std::size_t> header = find_section(section);
    if (!header) {
        return std::nullopt;
    }
    const std::optional<std::size_t> entry = find_entry(*header, key);
    if (!entry) {
        return std::nullopt;
    }
    return entry_value(lines_[*entry].text);
}

std::vector<std::string> profile_document::section_lines(std::string_view section) const {
    std::vector<std::string> result;
    const std::optional<std::size_t> header = find_section(section);
    if (!header) {
        return result;
    }
    const std::size_t end = section_end(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        // Lines without "=" are entries here as well, though find_entry passes them over.
        if (kind_of(lines_[i].text) == line_kind::entry) {
            result.push_back(lines_[i].text);
        }
    }
    return result;
}

void profile_document::insert_line(std::size_t at, std::string text) {
    // Only the file's last line can lack a line end; a line after it needs one. A lone CR
    // there (a CR LF cut short) ends no line either: it becomes CR LF.
    if (at == lines_.size() && !lines_.empty() && !lines_.back().end.ends_with('\n')) {
        lines_.back().end = lines_.back().end.empty() ? new_line_end_ : "\r\n";
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  line{std::move(text), new_line_end_});
}

void profile_document::append_line(std::string text) {
    insert_line(lines_.size(), std::move(text));
}

bool profile_document::set_value(std::string_view section, std::string_view key,
                                 std::string_view value) {
    // A line break in any of the texts would let a value start new entries or sections.
    if (has_line_break_or_nul(section) || has_line_break_or_nul(key) ||
        has_line_break_or_nul(value)) {
        return false;
    }
    // Reading trims names, so a section stored with outer blanks would not be found again, and
    // each write would append another one.
    if (section.empty() || trim_blanks(section) != section ||
        section.find(']') != std::string_view::npos) {
        return false;
    }
    // These keys would read back as something else: key "a=b" with value "c" would become key "a"
    // with value "b=c", and a leading "[" or ";" would make the line a header or a comment.
    if (key.empty() || trim_blanks(key) != key || key.find('=') != std::string_view::npos ||
        key.front() == '[' || key.front() == ';') {
        return false;
    }

    const std::string entry_text = std::string(key) + "=" + stored_value_text(value);
    const std::optional<std::size_t> header = find_section(section);
    if (!header) {
        // Sets the new section apart with one blank line, unless the file is empty or already ends
        // in a blank one. A file holding just "x=1" becomes "x=1", an empty line, the header and
        // the entry.
        if (!lines_.empty() && kind_of(lines_.back().text) != line_kind::blank) {
            append_line("");
        }
        append_line("[" + std::string(section) + "]");
        append_line(entry_text);
        modified_ = true;
        return true;
    }

    if (const std::optional<std::size_t> entry = find_entry(*header, key)) {
        std::string& text = lines_[*entry].text;
        // Compares the value as read, so "Copy = Duplicate" set to "Duplicate" keeps its blanks
        // and modified_ is not set.
        if (entry_value(text) == value) {
            return true; // an unchanged value keeps its line as it was written
        }
        // The key keeps the spelling the file gave it.
        text = std::string(*entry_key(text)) + "=" + stored_value_text(value);
        modified_ = true;
        return true;
    }

    // A new entry goes after the section's last entry, before the blank lines and comments
    // that lead to the next section.
    std::size_t after = *header;
    const std::size_t end = section_end(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (kind_of(lines_[i].text) == line_kind::entry) {
            after = i;
        }
    }
    insert_line(after + 1, entry_text);
    modified_ = true;
    return true;
}

} // namespace brimtag
