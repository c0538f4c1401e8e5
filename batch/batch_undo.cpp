// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_undo.h"

#include "journal/journal_store.h"
#include "journal/undo_run.h"

namespace brimtag {
namespace {

// Takes back the last run and puts the outcome into the same batch_result a copy run gives. The
// search for a candidate comes first, and undo_run is reached only when it neither came up empty
// nor was refused. Error texts all pass through error_result, which sets the flag and the heading
// together.
batch_result error_result(const std::string& lines) {
    return batch_result{true, "Error\r\n" + lines};
}

} // namespace

batch_result undo_last_run() {
    try {
        undo_candidate candidate = find_undo_candidate(journal_folder_path());
        if (candidate.state == undo_candidate::status::nothing_to_undo) {
            return batch_result{false, nothing_to_undo_text};
        }
        if (candidate.state == undo_candidate::status::refused) {
            return error_result(candidate.problem + "\r\n");
        }
        const undo_report report = undo_run(candidate);
        std::string lines;
        for (const std::string& line : undo_report_lines(report)) {
            lines += line + "\r\n";
        }
        if (!undo_left_something(report)) {
            // Drops the CR LF after the last line.
            return batch_result{false, lines.substr(0, lines.size() - 2)};
        }
        return error_result(lines);
    } catch (...) {
        return error_result("ERROR can't undo: out of memory\r\n");
    }
}

} // namespace brimtag
