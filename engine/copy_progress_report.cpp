/*
 * Joins two halves of a progress report: the run stores which entry it is on, and the data copy
 * supplies the byte counts, which go out together through the installed hook.
 */
#include "engine/copy_progress_report.h"

#include "engine/copy_engine.h"

namespace brimtag {
namespace {
copy_progress_hook current_hook = nullptr;
copy_progress current_file;
} // namespace

void set_copy_progress_hook(copy_progress_hook hook) {
    current_hook = hook;
}

void begin_progress_file(int file_index, int file_count, std::string_view source) {
    current_file = copy_progress{file_index, file_count, 0, 0, source};
}

void end_progress_run() {
    current_file = copy_progress{};
}

void report_copy_progress(std::uint64_t bytes_done, std::uint64_t bytes_total) {
    if (current_hook == nullptr) {
        return;
    }
    // Filled in on a copy, so the stored entry keeps its zero counts.
    copy_progress report = current_file;
    report.bytes_done = bytes_done;
    report.bytes_total = bytes_total;
    current_hook(report);
}

} // namespace brimtag
