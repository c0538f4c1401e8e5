// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_engine.h"
#include "engine/copy_events.h"
#include "engine/copy_one_file.h"
#include "engine/error_lines.h"
#include "engine/file_tests.h"
#include "engine/overlap_run.h"
#include "state/mod_brimtag.h"

namespace brimtag {
namespace {

// False when the run met an unexpected failure and must end.
bool copy_every_listed_file() {
    if (!va_var_FileList.exists()) {
        return false;
    }
    // The bounds are taken once: a handler that replaces the list during a yield changes
    // what the remaining indices hold, not which indices are visited.
    const int lower = va_var_FileList.lower();
    const int upper = va_var_FileList.upper();
    copy_way_choice ways; // each target folder's way, found once in the run
    target_folder folder; // held from one entry to the next while its path leads to it
    // Only the data of later entries runs ahead; names are taken here, one entry after
    // the other, as this loop has always taken them.
    overlap_run overlap(current_copy_options());
    for (int index = lower; index <= upper; ++index) {
        if (!va_var_FileList.has(index)) {
            return false;
        }
        const std::string path = va_var_FileList[index];
        if (path.empty()) {
            continue;
        }
        std::error_code error;
        struct stat info {};
        const test_answer file = file_test(path, error, info);
        if (file != test_answer::present) {
            copy_failure why = failure_of(file == test_answer::unanswered ? copy_cause::system_error
                                          : error ? copy_cause::source_vanished
                                                  : copy_cause::source_not_file);
            why.error = error;
            copy_events(path, index, upper).file_not_copied(why, 0);
            if (file == test_answer::unanswered) {
                return false;
            }
            continue; // gone since it was listed, a folder, or no regular file at all
        }
        overlap.look_ahead(index, upper);
        copy_failure why;
        if (!copy_one_listed_file(path, index, upper, ways, overlap.turn(index, path, info), folder,
                                  why)) {
            va_var_ErrorList.append(cant_copy_line(path));
            copy_events(path, index, upper).file_not_copied(why, va_var_ErrorList.upper());
        }
    }
    return true;
}

} // namespace

bool Copy_FileList() {
    bool finished = false;
    try {
        finished = copy_every_listed_file();
    } catch (...) {
        finished = false;
    }
    if (!finished) {
        try {
            va_var_ErrorList.append(std::string(error_run));
        } catch (...) {
        }
    }
    return finished;
}

} // namespace brimtag
