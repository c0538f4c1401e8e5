// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/batch_result.h"

#include <functional>
#include <optional>
#include <string>

namespace brimtag {

// How the one report of a batch run reaches the user; Main picks it (app/).
using batch_result_shower = std::function<void(const batch_result&)>;

// --help or --version alone: prints the usage or the version and returns the exit status;
// nothing for any other command line. They copy nothing, so Main asks this before it
// takes the instance lock: they answer while a window runs.
std::optional<int> answer_help_or_version();

// The batch branch of Main, run when the command line holds any argument. The shell has
// already split the command line, so the batch reads the argument list itself
// (command_line_arguments()): every argument arrives whole, whatever it holds. The result
// is handed to show_result once, when the run is over; --help, --version and the guard
// show none. Returns the exit status.
int run_batch_mode(const batch_result_shower& show_result);

} // namespace brimtag
