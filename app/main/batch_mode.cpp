/*
 * Answers every command line with the same notice on standard output and returns exit_guard.
 */
#include "app/main/batch_mode.h"

#include "app/main/exit_status.h"

#include <cstdio>

namespace brimtag {

int run_batch_mode(const std::string& /*command_line*/) {
    std::puts("BrimTag: the batch mode is not built yet.");
    return exit_guard;
}

} // namespace brimtag
