// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// The program's only entry: refuses to run beside another instance, builds the tables
// and chooses the mode once. Returns the process's exit status.
int Main();

} // namespace brimtag
