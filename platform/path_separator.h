// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace brimtag {

// The one folder separator of this platform. Every join of a folder and a name, and
// every split of a path, goes through these two constants.
inline constexpr char path_separator = '/';
inline constexpr std::string_view path_separator_text = "/";

} // namespace brimtag
