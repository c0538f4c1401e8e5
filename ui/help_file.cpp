// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_file.h"

#include "platform/path_separator.h"
#include "platform/program_location.h"

namespace brimtag {

// Joins the program's folder and the executable's base name, so the help file's name follows the
// executable's.
std::string help_file_path() {
    return program_folder() + std::string(path_separator_text) + executable_base_name() + ".hlp";
}

} // namespace brimtag
