// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The application's help-file setting: the path of the help document, empty until the
// window's start-up sets it to the program's folder + "/" + the executable's base name +
// ".hlp". The Help menu and the message boxes with a Help button read it.
inline std::string HelpFile;

// The path start-up gives HelpFile.
std::string help_file_path();

} // namespace brimtag
