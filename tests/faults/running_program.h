// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program started as a child process for the fault tests: its standard output and error
// go to files (a batch that lists a thousand failures would fill a pipe nobody reads
// yet), its working folder is one of the test's own, and the test can signal it, wait
// for it with a time limit, and is never left with a stray process.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brimtag::testing {

class running_program {
public:
    // Starts the program with the arguments passed as they stand (no shell), in this
    // process's environment, inside working_folder.
    running_program(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_folder, const std::string& output_path,
                    const std::string& error_path);
    // Kills and reaps the program when it still runs.
    ~running_program();
    running_program(const running_program&) = delete;
    running_program& operator=(const running_program&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    bool signal(int number) const;

    // The wait status (waitpid) once the program has ended; nothing when it still runs
    // after the time limit.
    std::optional<int> wait_for(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// How a program ended, for messages: "exit 0", "signal 9", "still running".
std::string describe_status(const std::optional<int>& status);

} // namespace brimtag::testing
