#include "batch/batch_undo.h"

#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "text/display_text.h"

namespace brimtag {
namespace {

batch_result error_result(const std::string& lines) {
    return batch_result{true, "Error\r\n" + lines};
}

} // namespace

batch_result undo_last_run() {
    try {
        undo_candidate candidate = find_undo_candidate(journal_folder_path());
        if (candidate.state == undo_candidate::status::nothing_to_undo) {
            return batch_result{false, "Nothing to undo: no copy is recorded that was not undone."};
        }
        if (candidate.state == undo_candidate::status::refused) {
            return error_result(escaped_for_display(candidate.problem) + "\r\n");
        }
        const undo_report report = undo_run(candidate);
        if (report.kept.empty() && report.problem.empty()) {
            return batch_result{false, "BrimTag undo done: " + undo_counts_text(report)};
        }
        std::string lines = "BrimTag undo: " + undo_counts_text(report) + "\r\n";
        for (const kept_file& file : report.kept) {
            lines += escaped_for_display(kept_line(file)) + "\r\n";
        }
        if (!report.problem.empty()) {
            lines += escaped_for_display(report.problem) + "\r\n";
        }
        return error_result(lines);
    } catch (...) {
        return error_result("ERROR can't undo: out of memory\r\n");
    }
}

} // namespace brimtag
