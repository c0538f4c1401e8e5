// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_dry_run.h"

#include "engine/failure_reason.h"
#include "platform/exit_status.h"
#include "text/display_text.h"
#include "text/file_helpers.h"

#include <cstdio>

namespace brimtag {
namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string file_line(const previewed_file& file) {
    std::string line;
    if (file.name) {
        line = quoted(file.source) + " -> " + quoted(join_path(file.folder, *file.name));
    } else {
        line = quoted(file.source) + ": not copied: " + failure_reason(file.why);
    }
    if (file.capture_date_missing) {
        line += " (" + std::string(capture_date_missing_text) + ")";
    }
    return line;
}

} // namespace

std::string dry_run_text(const run_preview& preview) {
    std::string text;
    std::size_t copied = 0;
    for (const previewed_file& file : preview.files) {
        text += escaped_for_display(file_line(file)) + "\n";
        copied += file.name ? 1 : 0;
    }
    if (preview.ends_early) {
        text += "the run would stop here\n";
    }
    text += "dry run: " + std::to_string(copied) + " would be copied, " +
            std::to_string(preview.files.size() - copied) + " would not; nothing was created\n";
    return text;
}

int print_dry_run() {
    const run_preview preview = preview_run(listed_sources());
    const std::string text = dry_run_text(preview);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return preview.has_errors ? exit_errors : exit_done;
}

} // namespace brimtag
