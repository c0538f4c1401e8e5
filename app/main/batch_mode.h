#pragma once

#include <string>

namespace brimtag {

// The batch branch of Main, given the command-line text trimmed of spaces. Returns the
// exit status.
int run_batch_mode(const std::string& command_line);

} // namespace brimtag
