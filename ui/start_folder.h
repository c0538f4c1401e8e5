// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The folder a side opens on when no folder was saved for it (the first start): the
// user's home folder ($HOME, else the password database's entry), or "/" when neither
// names an existing folder.
std::string first_start_folder();

} // namespace brimtag
