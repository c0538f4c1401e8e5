// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// The five attribute flags of a file list.
struct attribute_filter {
    bool normal = true;
    bool read_only = true;
    bool archive = true;
    bool hidden = false;
    bool system = false;
};

// What the file system says about one entry, in the terms of the flags:
// - hidden: its name starts with ".";
// - read_only: the user may not write it (always false for root, who may);
// - system: it is not a regular file once symlinks are followed (a device, a socket, a
//   fifo, a dangling symlink);
// - regular: a regular file (directories are never listed).
struct file_attributes {
    bool regular = false;
    bool hidden = false;
    bool read_only = false;
    bool system = false;
};

// The rule of the flags. An entry is listed when both hold:
// 1. its kind is admitted: a regular file when Normal or Archive is on (every regular
//    file here counts as archived, there being no archive bit), any other entry when
//    System is on;
// 2. each attribute it has is admitted: a hidden entry needs Hidden on, a read-only one
//    ReadOnly on.
// So with all five on everything is listed; Normal, ReadOnly and Archive alone list the
// regular files that are not hidden.
bool admitted(const file_attributes& attributes, const attribute_filter& filter);

// A pattern text: one or more patterns separated by ";", blanks around each ignored,
// empty ones skipped. "*" matches any run of characters, "?" one character (a UTF-8
// character, or a byte that starts none); other characters match themselves, with small
// and capital ASCII letters alike. "*.*" matches every name, also one without a dot.
// A text without any pattern (empty or only ";" and blanks) matches every name.
class name_pattern {
public:
    explicit name_pattern(std::string_view text);
    bool matches(std::string_view name) const;

private:
    std::vector<std::string> patterns_;
};

bool wildcard_match(std::string_view pattern, std::string_view name);

} // namespace brimtag
