#pragma once

#include <string>

namespace brimtag {

// The batch branch of Main, run when the command-line text is not blank. The shell has
// already split the command line, so the batch reads the argument list itself
// (command_line_arguments()): every argument arrives whole, whatever it holds. Returns the
// exit status.
int run_batch_mode(const std::string& command_line);

} // namespace brimtag
