// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The folder that holds the running executable (from /proc/self/exe), without a final "/".
std::string program_folder();

// The executable's file name without its extension ("brimtag").
std::string executable_base_name();

// Tests that need the program to live elsewhere (a read-only folder, another name) set
// both facts here; empty texts restore the real ones.
void override_program_location(std::string folder, std::string base_name);

} // namespace brimtag
