// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cutting one fuzz input into the arguments of the call under test, and the check that
// stops the run with a message when an answer breaks a rule.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace brimtag::fuzz {

class input {
public:
    input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // One byte, 0 when the input has run out.
    std::uint8_t byte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    std::uint32_t number(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = (value << 8) | byte();
        }
        return value;
    }

    // The text up to the next occurrence of the separator byte (dropped), or the rest.
    std::string text_until(char separator) {
        const std::size_t end = rest_.find(separator);
        std::string text(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return text;
    }

    std::string rest() {
        std::string text(rest_);
        rest_ = {};
        return text;
    }

    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Ends the run as a crash, so that libFuzzer keeps the input.
inline void check(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "rule broken: %s\n", rule);
        std::abort();
    }
}

// A folder of its own for targets that write files, on a memory file system where there is
// one (every write replaces the file and syncs it). It goes when the run ends.
inline std::string make_folder(const char* what) {
    const char* place = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(place) + "/brimtag-fuzz-" + what + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    static std::string made;
    made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return pattern;
}

} // namespace brimtag::fuzz
