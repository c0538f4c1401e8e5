// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

namespace brimtag {

// The shell has already split the command line; the program keeps argv (without the
// program's own name) exactly as it arrived. Main hands over the process's own argument
// area, which lives as long as the process: it is read in place, so a batch of 100,000
// paths holds no second copy of them.
void set_command_line_arguments(int count, const char* const* arguments);

// The same from texts of the caller's, kept here until the next call. Each text counts up
// to its first NUL, as an argument of the process ends there.
void set_command_line_arguments(std::vector<std::string> arguments);

std::span<const char* const> command_line_arguments();

// The whole argument text after the program's name: the arguments joined by single spaces.
std::string command_line_text();

} // namespace brimtag
