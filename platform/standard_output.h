// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's reports on standard output. A report that cannot be written (a full disk,
// a closed pipe, /dev/full) must not pass for one that was: the first failure is kept,
// and the process ends by saying it on standard error with a status of its own, as
// GNU tools do.

#include <string_view>

namespace brimtag {

// Writes the text to standard output and flushes it; a failure is kept for
// finish_standard_output.
void write_standard_output(std::string_view text);

// Flushes and closes standard output. When anything written to it was lost, says
// "<name>: write error: <reason>" on standard error and returns exit_write_error;
// otherwise returns status.
int finish_standard_output(int status);

} // namespace brimtag
