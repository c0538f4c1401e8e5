// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The texts of "brimtag --help" and "brimtag --version" (the version, then the copyright
// and the licence).
std::string usage_text();
std::string version_text();

} // namespace brimtag
