// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/window_process.h"

#include "tests/support/test_support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the built program as a child process and follows it to its end. The constructor copies the
// executable, prepares environment and output file, and spawns it; pid_ turns positive only when
// that succeeds. wait_until_catching belongs before send, since a signal that arrives before its
// handler is installed takes its default action. wait_for_exit collects the status and sets pid_
// to -1, after which send and the destructor leave the process alone.
extern char** environ;

namespace brimtag::testing {

namespace {

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        result.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        const std::string name = change.substr(0, equals);
        // Earlier entries of the name go first, so a later change wins over an earlier one.
        // Comparing with the "=" included keeps "DISPLAY" from matching "DISPLAY_X=1". A change
        // without "=" stops after this removal.
        std::erase_if(result, [&](const std::string& entry) {
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (equals != std::string::npos) {
            result.push_back(change);
        }
    }
    return result;
}

// The caught-signals mask of /proc/<pid>/status.
bool catches(pid_t pid, int signal_number) {
    // When the process is gone the file does not open, no line is read and the answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // Hexadecimal, with signal n at bit n - 1: SIGTERM is 15, so its bit is 0x4000.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (signal_number - 1)) & 1U) != 0;
        }
    }
    return false;
}

} // namespace

window_process::window_process(const std::string& program_folder,
                               const std::vector<std::string>& environment)
    : output_path_(program_folder + "/output.txt") {
    const std::string program = program_folder + "/brimtag";
    std::error_code failed;
    std::filesystem::copy_file(brimtag_executable(), program,
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        return;
    }
    std::vector<std::string> entries = environment_with(environment);
    std::vector<char*> envp;
    // envp points into the strings of entries, which must stay unchanged until the spawn has
    // returned.
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added: standard error must be duplicated after
    // standard output has been opened on the file, or it would follow the parent's output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        pid_ = child;
    }
    posix_spawn_file_actions_destroy(&actions);
}

window_process::~window_process() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool window_process::wait_until_catching(int signal_number, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG, 0 means the child is still running; any other result means there is
        // nothing left to wait for.
        if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) != 0) {
            return false;
        }
        if (catches(pid_, signal_number)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool window_process::send(int signal_number) {
    return pid_ > 0 && ::kill(pid_, signal_number) == 0;
}

int window_process::wait_for_exit(int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pid_ > 0) {
        int status = 0;
        // Checked before the deadline, so a child that has already ended reports its status even
        // with a timeout of 0.
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the number may be given to another process, so it must not be signalled
            // again.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // An interrupted call is simply tried again on the next round.
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string window_process::output() const {
    return read_file(output_path_);
}

} // namespace brimtag::testing
