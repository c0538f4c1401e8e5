// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace brimtag {

// The complete set of error lines a copy run writes.
inline constexpr std::string_view error_file_copy = "ERROR can't FileCopy";
inline constexpr std::string_view error_run = "ERROR can't BrimTag";

inline std::string cant_copy_line(std::string_view path) {
    return "can't Copy [" + std::string(path) + "]";
}

} // namespace brimtag
