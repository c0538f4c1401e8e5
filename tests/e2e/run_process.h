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
    bool timed_out = false; // killed when the time allowed had passed
};

struct run_options {
    // When above 0: the program is killed (SIGKILL) once this many milliseconds have
    // passed, and the result says timed_out. Only a failing run ever waits that long.
    int timeout_ms = 0;
    // When given: standard output goes to this file (opened for writing) instead of the
    // pipe, say /dev/full.
    std::string standard_output_file;
};

// Runs the program with the arguments, each passed as it stands (no shell), in this
// process's environment, and waits for it; its standard output and standard error come
// back through pipes.
process_result run_process(const std::string& program, const std::vector<std::string>& arguments,
                           const run_options& options = {});

} // namespace brimtag::testing
