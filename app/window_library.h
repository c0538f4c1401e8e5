// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window and the batch's result box live in a library of their own, loaded only when
// one of them is to be shown: a batch that reports on standard output (a script, cron, a
// remote shell, --version) never loads the window system's libraries, whose loading
// alone costs several times a whole one-file copy. The library takes everything but the
// window system from the program that loads it, so there is one program state.

#include "batch/batch_result.h"

#include <optional>

namespace brimtag {

// The window branch of Main, from the library: its exit status, or none when the library
// cannot be loaded (standard error then says why).
std::optional<int> run_window_from_library();

// The result box with a desktop session, from the library; without one, or when the
// library cannot be loaded, the result goes to standard output.
void show_batch_result_from_library(const batch_result& result);

} // namespace brimtag
