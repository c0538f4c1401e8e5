// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file tests of a long argument list, made ahead of the reading by a few threads. The
// reading still takes each argument's answer at its own turn, in list order, and says what
// it says then: only the waiting for the answers is shared out. An answer is tested by
// whoever comes to it first, a helper or the reading itself, and never twice; the reading
// waits only for an answer a helper has started on. A test reads and changes nothing, so
// an argument tested ahead of a reading that stops before it leaves no trace.

#include "engine/file_tests.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace brimtag {

// What the file test (engine/file_tests.h) found of one path.
struct file_answer {
    test_answer answer = test_answer::absent;
    std::error_code error; // the system's answer, as file_test gives it
    bool folder = false;   // the path leads to a folder
};

// The file test of one path, made here.
file_answer test_file(std::string_view path);

class file_answers {
public:
    // The path that argument `position` names as a file, or nothing for an argument that
    // names none. Called from several threads at once: it must only read.
    using file_at = std::function<std::optional<std::string_view>(std::size_t position)>;

    // Tests ahead every file among `count` arguments, in their order, on up to `helpers`
    // threads (fewer where the list is short, none where no thread can be started).
    // Whatever `file_at` reads must outlive this object.
    file_answers(std::size_t count, file_at files, int helpers);
    // Stops the helpers; the answers not taken are dropped.
    ~file_answers();
    file_answers(const file_answers&) = delete;
    file_answers& operator=(const file_answers&) = delete;

    // The answer for the file that argument `position` names. Each position is taken once.
    file_answer take(std::size_t position, std::string_view path);

    // The helper threads a list of that many arguments gets: a thread pays for itself
    // only over a few hundred tests, and the reading stays one of them.
    static int helpers_for(std::size_t count);

private:
    enum : std::uint8_t { untested, testing, tested };
    struct slot {
        std::atomic<std::uint8_t> state{untested};
        std::uint8_t answer = 0;
        bool folder = false;
        bool generic = false; // the error is of the generic category, not the system's
        int error = 0;        // 0 for none
    };

    void help();
    bool claim(slot& at);

    std::size_t count_;
    file_at files_;
    std::unique_ptr<slot[]> slots_;
    std::atomic<std::size_t> untaken_; // the helpers' next position is one below
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> helpers_;
};

} // namespace brimtag
