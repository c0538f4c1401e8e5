// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// A count as the window shows it: in the digits and grouping of the user's locale
// ("10.007" in German, "10,007" in English, "10007" in the C locale). The batch's output
// keeps plain digits, which scripts read.
std::string count_text(long long count);

} // namespace brimtag
