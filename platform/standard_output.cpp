// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/standard_output.h"

#include "platform/exit_status.h"
#include "platform/program_location.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace brimtag {
namespace {

// The first failure of a write to standard output, as errno gave it (EIO when the stream
// failed without saying why).
int& first_failure() {
    static int failure = 0;
    return failure;
}

void keep_failure() {
    if (first_failure() == 0) {
        first_failure() = errno != 0 ? errno : EIO;
    }
}

} // namespace

void write_standard_output(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        keep_failure();
    }
    errno = 0;
    if (std::fflush(stdout) != 0) {
        keep_failure();
    }
}

int finish_standard_output(int status) {
    errno = 0;
    const bool pending = std::fflush(stdout) != 0;
    if (pending || std::ferror(stdout) != 0) {
        keep_failure();
    }
    // A standard output the caller closed is no failure of ours when nothing went to it.
    errno = 0;
    if (std::fclose(stdout) != 0 && errno != EBADF) {
        keep_failure();
    }
    if (first_failure() == 0) {
        return status;
    }
    const std::string line =
        executable_base_name() + ": write error: " + std::strerror(first_failure()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return exit_write_error;
}

} // namespace brimtag
