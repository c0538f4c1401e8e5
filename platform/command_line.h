#pragma once

#include <string>
#include <vector>

namespace brimtag {

// The shell has already split the command line; the program keeps argv (without the
// program's own name) exactly as it arrived.
void set_command_line_arguments(std::vector<std::string> arguments);
const std::vector<std::string>& command_line_arguments();

// The whole argument text after the program's name: the arguments joined by single spaces.
std::string command_line_text();

} // namespace brimtag
