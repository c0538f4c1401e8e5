#pragma once

// The copy engine: the only place where files are created. It reads the naming options
// and folders of the program state (state/mod_brimtag.h) afresh at every attempt and
// reports failures only as lines of va_var_ErrorList.

#include "platform/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimtag {

// Copies one source file into va_str_Path_To under the first free composed name.
bool Copy_OneFile(std::string source);

// One copy run over va_var_FileList; every failure becomes a line of va_var_ErrorList.
bool Copy_FileList();

// The name a copy of the source would receive now (the same composition and search as
// Copy_OneFile, creating nothing), or nothing when it would not be copied. It is the file
// name alone, without the target folder. It writes no error line and does not yield, so
// no other handler runs while a handler asks for it.
std::optional<std::string> preview_target_name(const std::string& source);

// Progress of a run, for the window: which list entry of how many is being copied, and
// how many bytes of that file are done. Reported when a file's data starts, after every
// 8 MiB and when it is complete; a Copy_OneFile outside a run reports entry 0 of 0. The
// source text is valid only during the hook's call.
struct copy_progress {
    int file_index = 0;
    int file_count = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;
    std::string_view source;
};
using copy_progress_hook = void (*)(const copy_progress&);
void set_copy_progress_hook(copy_progress_hook hook); // nullptr: no reports

// The date and time formatted by the format (week beginning on Sunday, week 1 holding
// 1 January); texts of the user's locale (LC_TIME) where the format asks for them.
std::string Format_DateTime(const local_date_time& value, std::string_view format);

} // namespace brimtag
