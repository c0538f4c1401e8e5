// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/running_program.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a child program through posix_spawn and follows it by polling waitpid. The constructor
// records a pid only when the spawn succeeds, and the other members test that first. The wait
// status is stored once the child is reaped; from then on the pid is neither signalled nor waited
// for, since the system may give it to another process.
extern char** environ;

namespace brimtag::testing {

running_program::running_program(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& working_folder, const std::string& output_path,
                                 const std::string& error_path) {
    std::vector<std::string> texts;
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of texts, so texts must not grow or change from here until the
    // spawn returns.
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added: relative output paths are opened from the caller's
    // folder, before the child changes to its own.
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

running_program::~running_program() {
    if (started() && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

// A child that has ended but is not yet reaped still accepts signals, so true does not prove it
// was running.
bool running_program::signal(int number) const {
    return started() && !status_ && ::kill(pid_, number) == 0;
}

std::optional<int> running_program::wait_for(std::chrono::milliseconds limit) {
    if (!started() || status_) {
        return status_;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
            return status_;
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // Tested after waitpid, so even a zero limit checks the child once.
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string describe_status(const std::optional<int>& status) {
    if (!status) {
        return "still running";
    }
    // The status is in waitpid's encoding: on Linux, exit code 3 arrives as 768 and is printed as
    // "exit 3".
    if (WIFEXITED(*status)) {
        return "exit " + std::to_string(WEXITSTATUS(*status));
    }
    if (WIFSIGNALED(*status)) {
        return "signal " + std::to_string(WTERMSIG(*status));
    }
    return "status " + std::to_string(*status);
}

} // namespace brimtag::testing
