// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sparse sources: a disk image or a database file may hold large ranges that were never
// written (holes), which read as zeros but take no space. Copied as one stream, a 1 TiB
// image of a few MiB of data fills the target disk; copied range by range, the copy takes
// no more space than the source. The data ranges still go through copy_file_range, so a
// file system that shares blocks (btrfs, xfs) shares them.

#include "engine/copy_events.h"

#include <cstdint>
#include <sys/stat.h>
#include <system_error>

namespace brimtag {

// True when the open source of that status has at least one hole the system tells of
// (SEEK_HOLE before the end). False where the system cannot tell. A file whose blocks
// cover its whole size has no room for a hole and is not asked about; otherwise the read
// position is at the start afterwards.
bool source_has_holes(int from, const struct stat& info);

// Copies the data ranges of `from` onto the same offsets of the empty file `to`, sized to
// the source's size first so the holes stay holes. A target file system that cannot make
// a file longer than its data (some FUSE drivers refuse it) gets the holes written as
// zeros. Progress counts the source's bytes, holes included.
std::error_code copy_with_holes(int from, int to, std::uint64_t size, const copy_events& events);

} // namespace brimtag
