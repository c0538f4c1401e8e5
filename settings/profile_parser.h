// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A profile file held in memory, line by line, so that a write can change one entry and
// put every other line back exactly as it was.
//
// How lines are read (the rules of the original platform's profile component, as far as
// the program can tell them apart):
// - Lines end in LF or CR LF; a final line without a line end counts too. A UTF-8 byte
//   order mark at the start of the file is skipped and kept.
// - Blanks (spaces and tabs) at the start and end of a line do not count.
// - A line starting with "[" opens a section; its name runs to the first "]" (or the line
//   end), without the blanks around it. Whatever follows the "]" is ignored.
// - A line starting with ";" is a comment: kept in the file, never read as an entry.
// - Any other non-empty line inside a section is an entry line. When it holds "=", the key
//   is the text before the first "=" and the value the rest, both without the blanks
//   around them; a value enclosed in a pair of the same quotation marks (" or ') loses
//   them. A line without "=" holds no key.
// - Section and key names match without regard to letter case (ASCII letters). When a
//   name occurs twice, the first occurrence is the one read and written; later ones are
//   kept untouched.
// - Lines before the first section belong to no section and are kept untouched.
//
// The section read passes the entry lines as they stand in the file (without their line
// ends): blanks around the "=" and quotation marks reach the caller, so a caption line
// "Copy = Duplicate" names the key "Copy " there, while the single-value read of key
// "Copy" gives "Duplicate".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

class profile_document {
public:
    profile_document() = default;

    // Splits the file content into lines; never fails.
    static profile_document parse(std::string_view content);

    // The file content: every line with its own line end, new lines with the file's.
    std::string serialize() const;

    // The value of the first entry of that key in the first section of that name.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // The entry lines of the first section of that name, in file order, as written.
    std::vector<std::string> section_lines(std::string_view section) const;

    // Gives the entry the value; creates the section and the entry when missing. Returns
    // false, changing nothing, when the texts cannot be stored as one entry line (a line
    // break or NUL anywhere, a key holding "=" or starting with "[" or ";", a section name
    // holding "]", an empty key or section name).
    bool set_value(std::string_view section, std::string_view key, std::string_view value);

    // True once set_value changed a line.
    bool modified() const { return modified_; }

private:
    struct line {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n" or "" (the last line of a file without one)
    };

    std::optional<std::size_t> find_section(std::string_view section) const;
    std::size_t section_end(std::size_t header) const;
    std::optional<std::size_t> find_entry(std::size_t header, std::string_view key) const;
    void insert_line(std::size_t at, std::string text);
    void append_line(std::string text);

    std::string bom_;
    std::vector<line> lines_;
    std::string new_line_end_ = "\n";
    bool modified_ = false;
};

// The text as a value line stores it: a value that the reading rules would change (blanks
// at either end, or enclosed in a pair of quotation marks) is written inside one more pair
// of double quotation marks, so it reads back exactly.
std::string stored_value_text(std::string_view value);

} // namespace brimtag
