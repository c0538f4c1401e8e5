// SPDX-License-Identifier: GPL-3.0-or-later
// Any file content read through the three profile operations: each call ends, keeps its
// buffer rules, and a value written with the string write reads back as written.
// Input: the first line names the section, the second the key, the third the value to
// write; the rest is the file's content.

#include "fuzz/fuzz_input.h"
#include "settings/profile_file.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using brimtag::fuzz::check;

namespace {

std::string folder;

void write_whole(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

bool holds_line_end_or_nul(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// A name as the file format can hold it: not empty, no blank at either end, no "=",
// and none of the characters that start a section or a comment.
bool storable_name(const std::string& name, bool is_section) {
    if (name.empty() || holds_line_end_or_nul(name) || name.front() == ' ' ||
        name.front() == '\t' || name.back() == ' ' || name.back() == '\t') {
        return false;
    }
    if (is_section) {
        return name.find(']') == std::string::npos;
    }
    return name.find('=') == std::string::npos && name.front() != '[' && name.front() != ';';
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = brimtag::fuzz::make_folder("profile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimtag;
    fuzz::input in(data, size);
    const std::string section = in.text_until('\n');
    const std::string key = in.text_until('\n');
    const std::string value = in.text_until('\n');
    const std::string path = folder + "/profile.ini";
    write_whole(path, in.rest());

    std::array<char, 255> single{};
    const std::size_t stored = get_private_profile_string(section, key, "", single, path);
    // A NUL inside a stored value reaches the buffer as it stands; callers keep the text
    // before the first NUL, as they do on the original platform.
    check(stored <= 254 && single[stored] == '\0', "a value fits its buffer with its NUL");

    std::array<char, 2047> lines{};
    const std::size_t section_size = get_private_profile_section(section, lines, path);
    const bool cut = section_size == lines.size() - 2;
    check(section_size <= lines.size() - 1 && lines[section_size] == '\0',
          "the count ends at a NUL");
    check(cut ? lines[lines.size() - 1] == '\0'
              : section_size == 0 || lines[section_size - 1] == '\0',
          "a section ends in two NULs inside its buffer");

    if (!storable_name(section, true) || !storable_name(key, false) ||
        holds_line_end_or_nul(value) || value.size() > 254) {
        write_private_profile_string(section, key, value, path); // must simply end
        return 0;
    }
    if (write_private_profile_string(section, key, value, path)) {
        std::array<char, 255> again{};
        get_private_profile_string(section, key, "", again, path);
        check(std::string(again.data()) == value, "a written value reads back as written");
    }
    return 0;
}
