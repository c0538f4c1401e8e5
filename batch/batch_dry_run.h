// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// brimtag --dry-run: the run the other arguments give, previewed (engine/run_preview.h)
// instead of made. For each file one line on standard output, in the manner of cp -v:
//   '/home/me/src/a.txt' -> '/home/me/out/a_000.txt'
//   '/home/me/src/b.txt': not copied: every name from 'b_000.txt' to 'b_999.txt' is taken
// then one line that sums it up. Nothing is created, and the exit status is the one the
// run would have.

#include "engine/run_preview.h"

#include <string>

namespace brimtag {

// no_target_reason, when given, is why the target folder is empty (a -p folder that does
// not exist, say), said instead of "no target folder is chosen".
std::string dry_run_text(const run_preview& preview, const std::string& no_target_reason = {});

// Previews the run over va_var_FileList, prints it and returns the run's exit status.
int print_dry_run(const std::string& no_target_reason = {});

} // namespace brimtag
