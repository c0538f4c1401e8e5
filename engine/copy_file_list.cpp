#include "engine/copy_engine.h"
#include "engine/copy_one_file.h"
#include "engine/copy_progress_report.h"
#include "engine/error_lines.h"
#include "engine/file_tests.h"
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
    for (int index = lower; index <= upper; ++index) {
        if (!va_var_FileList.has(index)) {
            return false;
        }
        const std::string path = va_var_FileList[index];
        if (path.empty()) {
            continue;
        }
        const test_answer file = file_test(path);
        if (file == test_answer::unanswered) {
            return false;
        }
        if (file == test_answer::absent) {
            continue; // gone since it was listed, a folder, or no regular file at all
        }
        begin_progress_file(index, upper, path);
        if (!copy_one_listed_file(path)) {
            va_var_ErrorList.append(cant_copy_line(path));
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
    end_progress_run();
    if (!finished) {
        try {
            va_var_ErrorList.append(std::string(error_run));
        } catch (...) {
        }
    }
    return finished;
}

} // namespace brimtag
