// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace brimtag::testing {

struct process_result {
    int exit_status = -1; // -1 when the process did not end by exit()
    int signal = 0;       // the signal that ended it, if one did
    std::string standard_output;
    std::string standard_error;
};

// Runs the program with the arguments, each passed as it stands (no shell), in this
// process's environment, and waits for it; its standard output and standard error come
// back through pipes.
process_result run_process(const std::string& program, const std::vector<std::string>& arguments);

} // namespace brimtag::testing
