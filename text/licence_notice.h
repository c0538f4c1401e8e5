// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The copyright line and the licence's lines, as --version and the about box show them:
//   Copyright (C) 2026 the BrimTag developers
//   License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
//   This is free software: you are free to change and redistribute it.
//   There is NO WARRANTY, to the extent permitted by law.
// Each line but the last ends with line_end; the last has none.
std::string licence_notice(const std::string& line_end);

} // namespace brimtag
