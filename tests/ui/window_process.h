// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real program started as a process of its own, for the tests of closing: its own
// copy of the executable in its own program folder (so its settings file and Label.ini
// are the test's), its own environment, its output kept in a file.

#include <string>
#include <sys/types.h>
#include <vector>

namespace brimtag::testing {

class window_process {
public:
    // Copies the executable of this build into the folder and starts it there without
    // arguments; environment entries "NAME=value" replace or add, "NAME" alone removes.
    window_process(const std::string& program_folder, const std::vector<std::string>& environment);
    ~window_process();
    window_process(const window_process&) = delete;
    window_process& operator=(const window_process&) = delete;

    bool started() const { return pid_ > 0; }

    // Waits until the process handles the signal (the window installs its handlers once
    // it is shown); false when it ended or the time ran out first.
    bool wait_until_catching(int signal_number, int timeout_ms);

    bool send(int signal_number);

    // Waits for the end; the exit status, or -1 when it did not exit by itself in time
    // (it is then killed) or ended by a signal.
    int wait_for_exit(int timeout_ms);

    // Everything it wrote to standard output and standard error.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::string output_path_;
};

} // namespace brimtag::testing
