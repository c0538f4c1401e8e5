// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/file_helpers.h" // join_path

#include <optional>
#include <string>
#include <vector>

namespace brimtag {

// A folder text made plain: absolute, "." and ".." steps resolved by their names, no final
// "/" (but "/" itself). Nothing for a relative or empty text.
std::optional<std::string> plain_folder(const std::string& text);

// The subfolders of a folder that are not hidden (symlinks to folders count), in letter
// order; nothing when the folder cannot be opened.
std::optional<std::vector<std::string>> read_subfolders(const std::string& folder);

// Letter order for names: small and capital ASCII letters alike, then the raw bytes.
bool name_before(const std::string& a, const std::string& b);

} // namespace brimtag
