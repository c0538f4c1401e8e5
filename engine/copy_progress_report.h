#pragma once

// The engine's side of the copy_progress hook (engine/copy_engine.h): the run says which
// list entry it is on, the data copy says how far it got.

#include <cstdint>
#include <string_view>

namespace brimtag {

// Set by Copy_FileList before each entry; a Copy_OneFile outside a run reports 0 of 0.
// The source text must stay alive until the next call or end_progress_run().
void begin_progress_file(int file_index, int file_count, std::string_view source);
void end_progress_run();

// Reports the bytes done of the file being copied to the installed hook, if any.
void report_copy_progress(std::uint64_t bytes_done, std::uint64_t bytes_total);

} // namespace brimtag
