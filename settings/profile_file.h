// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The profile component: the three operations the settings file and the caption file are
// reached through, named after the original platform's operations (the string read
// GetPrivateProfileStringA, the string write WritePrivateProfileStringA and the section
// read GetPrivateProfileSectionA) and keeping their buffer rules. The file format is
// described in settings/profile_parser.h. Texts are UTF-8; sizes count bytes, and no cut
// ever splits a character.

#include "settings/profile_parser.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace brimtag {

// GetPrivateProfileStringA. The buffer receives the entry's value, or the default text
// when the file, the section or the key is missing (an unreadable file counts as missing),
// cut to fit buffer.size() - 1 bytes, followed by a NUL; the bytes after it are left as
// they are. Returns the number of bytes stored before the NUL.
std::size_t get_private_profile_string(std::string_view section, std::string_view key,
                                       std::string_view default_text, std::span<char> buffer,
                                       const std::string& path);

// WritePrivateProfileStringA. Creates the file, the section and the entry when missing
// and gives an existing entry the new value; every other line stays as it was. Returns
// false, leaving the file as it was, when the file cannot be read or replaced or the
// texts cannot be stored (see profile_document::set_value).
bool write_private_profile_string(std::string_view section, std::string_view key,
                                  std::string_view value, const std::string& path);

// GetPrivateProfileSectionA. The buffer receives the section's entry lines in file order,
// each followed by a NUL, and one more NUL after the last. A section that does not fit is
// cut at the end of the buffer: the line that crosses it is cut short, and the buffer then
// ends in two NULs. A missing file or section gives no lines (the buffer starts with two
// NULs). Returns the number of bytes stored before the final NUL, or buffer.size() - 2
// when the section was cut.
std::size_t get_private_profile_section(std::string_view section, std::span<char> buffer,
                                        const std::string& path);

// Many reads of one file: the file is read once, and each read keeps the buffer rules of
// get_private_profile_string. For a reader whose file nothing else changes meanwhile, the
// same values as one call each.
class profile_reader {
public:
    explicit profile_reader(const std::string& path);

    std::size_t read(std::string_view section, std::string_view key, std::string_view default_text,
                     std::span<char> buffer) const;

private:
    profile_document document_; // empty when the file is missing or unreadable
};

// Many writes to one file as one replacement: the file is read once, each write changes
// the copy in memory, and finish() replaces the file once. The file ends as the same
// writes one by one would leave it; a crash before finish() leaves it as it was.
class profile_writer {
public:
    explicit profile_writer(std::string path);

    // Same rules as write_private_profile_string; false when the file could not be read.
    bool write(std::string_view section, std::string_view key, std::string_view value);

    // Replaces the file when a write changed anything (a missing file is created). False
    // when the replacement failed; the previous file is then whole.
    bool finish();

private:
    std::string path_;
    profile_document document_;
    bool usable_ = false;
};

} // namespace brimtag
