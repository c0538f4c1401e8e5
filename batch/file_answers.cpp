// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/file_answers.h"

#include <algorithm>
#include <exception>
#include <string>
#include <sys/stat.h>

namespace brimtag {

file_answer test_file(std::string_view path) {
    file_answer found;
    struct stat info {};
    found.answer = file_test(std::string(path), found.error, info);
    found.folder = found.answer == test_answer::absent && !found.error && S_ISDIR(info.st_mode);
    return found;
}

int file_answers::helpers_for(std::size_t count) {
    constexpr std::size_t tests_per_helper = 512;
    constexpr int most_helpers = 3;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const auto by_count = static_cast<int>(std::min<std::size_t>(count / tests_per_helper, 64));
    return std::max(0, std::min({most_helpers, cores - 1, by_count}));
}

file_answers::file_answers(std::size_t count, file_at files, int helpers)
    : count_(count), files_(std::move(files)), slots_(std::make_unique<slot[]>(count)),
      untaken_(count) {
    try {
        for (int i = 0; i < helpers; ++i) {
            helpers_.emplace_back([this] { help(); });
        }
    } catch (const std::system_error&) {
        // No thread to be had: the reading tests what the helpers started leave.
    }
}

file_answers::~file_answers() {
    stopping_ = true;
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

bool file_answers::claim(slot& at) {
    std::uint8_t expected = untested;
    return at.state.compare_exchange_strong(expected, testing, std::memory_order_acquire);
}

// The helpers test from the end of the list towards its start while the reading takes the
// answers from the start: they meet once, and the reading waits for a helper's test there
// at most, not at every turn as it would behind helpers a step ahead of it.
void file_answers::help() {
    for (;;) {
        const std::size_t left = untaken_.fetch_sub(1, std::memory_order_relaxed);
        if (left == 0 || left > count_ || stopping_.load(std::memory_order_relaxed)) {
            return;
        }
        const std::size_t position = left - 1;
        slot& at = slots_[position];
        const std::optional<std::string_view> path = files_(position);
        if (!path) {
            continue;
        }
        if (!claim(at)) {
            return; // the reading came this far: what lies before it is taken already
        }
        file_answer found;
        try {
            found = test_file(*path);
        } catch (const std::exception&) {
            // Out of memory for the path: the reading tests it itself, and fails as it would.
            at.state.store(untested, std::memory_order_release);
            at.state.notify_one();
            return;
        }
        at.answer = static_cast<std::uint8_t>(found.answer);
        at.folder = found.folder;
        at.generic = found.error.category() == std::generic_category();
        at.error = found.error.value();
        at.state.store(tested, std::memory_order_release);
        at.state.notify_one();
    }
}

file_answer file_answers::take(std::size_t position, std::string_view path) {
    slot& at = slots_[position];
    for (;;) {
        if (claim(at)) {
            return test_file(path);
        }
        const std::uint8_t state = at.state.load(std::memory_order_acquire);
        if (state == tested) {
            break;
        }
        if (state == testing) {
            at.state.wait(testing, std::memory_order_acquire);
        }
    }
    file_answer found;
    found.answer = static_cast<test_answer>(at.answer);
    found.folder = at.folder;
    if (at.error != 0) {
        found.error = std::error_code(at.error, at.generic ? std::generic_category()
                                                           : std::system_category());
    }
    return found;
}

} // namespace brimtag
