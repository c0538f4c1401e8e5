// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/run_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn below, so variables that a test sets with setenv before a run, such as TZ,
// reach the program.
extern char** environ;

namespace brimtag::testing {
namespace {

using steady = std::chrono::steady_clock;

// Reads both pipes to their ends, whichever the program fills first; false when the
// deadline (if any) passed first.
bool read_both(int out, int err, process_result& result, std::optional<steady::time_point> until) {
    // poll skips an entry whose descriptor is negative and leaves its revents at 0. The caller
    // uses this by passing -1 for out when standard output goes to a file, and the loop uses it to
    // retire a pipe that has ended.
    pollfd ends[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&result.standard_output, &result.standard_error};
    int open_ends = 0;
    for (const pollfd& end : ends) {
        open_ends += end.fd >= 0 ? 1 : 0;
    }
    while (open_ends > 0) {
        int wait_ms = -1;
        if (until) {
            // Worked out anew in each round, so output that keeps trickling in, or a signal,
            // cannot stretch the deadline. Less than one millisecond left is cut down to 0 and
            // counts as passed.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*until - steady::now());
            if (left.count() <= 0) {
                return false;
            }
            wait_ms = static_cast<int>(left.count());
        }
        if (::poll(ends, 2, wait_ms) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            // Reading a pipe with nothing to report would block and leave the other one to fill
            // up. Any event will do, not just POLLIN: a closed pipe may report POLLHUP alone, and
            // the read then returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ends[i].fd = -1;
                --open_ends;
            }
        }
    }
    return true;
}

} // namespace

process_result run_process(const std::string& program, const std::vector<std::string>& arguments,
                           const run_options& options) {
    process_result result;
    int out[2];
    int err[2];
    // Close-on-exec keeps the pipe's original descriptors out of the program; the copies made by
    // dup2 lose that flag and stay open. If a pipe cannot be made, the caller gets the default
    // result with exit status -1.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return result;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.standard_output_file.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
        // There is no O_CREAT, so the file has to exist already.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                         options.standard_output_file.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // These pointers lead into the strings of words, which must not be changed or destroyed
        // before the spawn.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The write ends are closed next. While this process held them open, the pipes would never
    // reach their end and read_both would go on waiting.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        std::optional<steady::time_point> until;
        if (options.timeout_ms > 0) {
            until = steady::now() + std::chrono::milliseconds(options.timeout_ms);
        }
        // Both pipes are drained before waitpid, because a program blocked on a full pipe would
        // never exit.
        if (!read_both(options.standard_output_file.empty() ? out[0] : -1, err[0], result, until)) {
            result.timed_out = true;
            ::kill(child, SIGKILL);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // The child is reaped after a timeout too: SIGKILL then gives exit status -1 and signal 9.
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

} // namespace brimtag::testing
