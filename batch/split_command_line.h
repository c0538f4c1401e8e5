// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimtag {

// Cuts one command-line text into arguments. Spaces end an argument unless a double quote
// has switched quoting on; every double quote switches it and is dropped, so there is no
// way to write a literal one. Tabs are ordinary characters. The result holds the non-empty
// arguments in their order, or one empty argument when there is none; no list at all when
// the text is empty or the splitting fails.
std::optional<std::vector<std::string>> Split_CommandLine(std::string text);

} // namespace brimtag
