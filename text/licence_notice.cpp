// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/licence_notice.h"

namespace brimtag {

std::string licence_notice(const std::string& line_end) {
    // The first literal joins line_end, a std::string, so each later + appends to a string;
    // neighbouring literals without + merge at compile time.
    return "Copyright (C) 2026 the BrimTag developers" + line_end +
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>." +
           line_end + "This is free software: you are free to change and redistribute it." +
           line_end + "There is NO WARRANTY, to the extent permitted by law.";
}

} // namespace brimtag
