// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process's limit of open descriptors. A run of many small files keeps many copies in
// flight, each an open unnamed file; the usual soft limit of 1024 is far below the hard
// limit a user may raise it to without privileges.

namespace brimtag {

// Raises the soft limit towards `wanted`, never beyond the hard limit and never lowering
// it. False when the limit could not be read or set; the limit is then as it was.
bool raise_descriptor_limit(unsigned long wanted);

} // namespace brimtag
