// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_dry_run.h"

#include "engine/failure_reason.h"
#include "platform/exit_status.h"
#include "platform/standard_output.h"
#include "text/display_text.h"
#include "text/file_helpers.h"

namespace brimtag {
namespace {

// Each path quoted in the escaped form on its own, so a quote in a name cannot pass for
// the end of the path.
std::string file_line(const previewed_file& file, const std::string& no_target_reason) {
    std::string line;
    if (file.name) {
        // Folder and name are joined before quoting, so the whole target path stands inside one
        // pair of quotes.
        line = quoted_for_display(file.source) + " -> " +
               quoted_for_display(join_path(file.folder, *file.name));
    } else {
        // Only this cause gives way to the caller's reason; a file that fails for another cause
        // keeps its own text from failure_reason.
        const bool no_target = file.why.cause == copy_cause::nothing_to_copy;
        line =
            quoted_for_display(file.source) + ": not copied: " +
            (no_target && !no_target_reason.empty() ? no_target_reason : failure_reason(file.why));
    }
    if (file.capture_date_missing) {
        line += " (" + std::string(capture_date_missing_text) + ")";
    }
    return line;
}

} // namespace

std::string dry_run_text(const run_preview& preview, const std::string& no_target_reason) {
    std::string text;
    std::size_t copied = 0;
    for (const previewed_file& file : preview.files) {
        text += file_line(file, no_target_reason) + "\n";
        // A file counts as copied by the same test that file_line uses, so the totals agree with
        // the lines above them: three files, two of them with a name, give "2 would be copied, 1
        // would not".
        copied += file.name ? 1 : 0;
    }
    if (preview.ends_early) {
        text += "the run would stop here\n";
    }
    text += "dry run: " + std::to_string(copied) + " would be copied, " +
            std::to_string(preview.files.size() - copied) + " would not; nothing was created\n";
    return text;
}

// The arguments must have been read into the program state first, as run_batch_mode does. The
// status comes from the preview's has_errors, not from the counts in the text.
int print_dry_run(const std::string& no_target_reason) {
    const run_preview preview = preview_run(listed_sources());
    const std::string text = dry_run_text(preview, no_target_reason);
    write_standard_output(text);
    return preview.has_errors ? exit_errors : exit_done;
}

} // namespace brimtag
