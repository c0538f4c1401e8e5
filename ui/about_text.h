// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/version_record.h"

#include <string>

namespace brimtag {

// The about box's text: the product name, "  Ver." and the three numbers, the company, an
// empty line, the comments and the copyright; every line ends with CR LF, also an empty
// field's.
std::string about_text(const version_record& record);

} // namespace brimtag
