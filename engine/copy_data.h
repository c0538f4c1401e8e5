// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data path of a copy: the kernel copies in place where it can (copy_file_range may
// share blocks or copy inside the file system), else sendfile, else plain read and write.
// A source with holes is copied range by range with its holes kept (engine/copy_holes.h).

#include "engine/copy_chunk.h"
#include "engine/copy_events.h"

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <system_error>

namespace brimtag {

// Copies everything from the read position of `from` to its end onto `to`, reporting the
// bytes done to `events` at the start, after every piece and at the end, out of the
// source's size when the copy began.
// How a data copy lets the rest of the program run: the copy made at its turn reports
// its progress and yields between pieces; a copy written ahead by a worker thread does
// neither (only the thread of the run may run window events and tell observers).
// A durable copy at its turn also writes behind: each piece goes to the disk while the next
// is copied, so the flush before the name waits for one piece rather than the whole file,
// and the window's events are answered meanwhile.
enum class data_pace { reporting, durable, quiet };

// A copy at its turn stops between pieces once a scope's flag says so
// (copy_scope_settings::cancelled), answering std::errc::operation_canceled. `source` is
// the status of `from` when the copy began: its size for the reports, its blocks for
// whether it may hold holes.
std::error_code copy_file_data(int from, int to, const struct stat& source,
                               const copy_events& events, data_pace pace = data_pace::reporting);

// The same for a source read as one stream from its read position, holes read as zeros;
// size_hint is its size when the copy began (0: read to the end).
std::error_code copy_stream(int from, int to, std::uint64_t size_hint, const copy_events& events,
                            data_pace pace = data_pace::reporting);

} // namespace brimtag
