// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_reasons.h"

#include "engine/failure_reason.h"
#include "platform/program_location.h"
#include "text/display_text.h"

#include <cstdio>

namespace brimtag {
namespace {

// Tells the user on standard error which files a run did not copy, and keeps the counts for the
// closing summary. Each failure adds to one counter and each named copy to the other, and
// print_summary reads both, so it belongs after the last copy. Each message is put together whole,
// program name and newline included, before one write and a flush.
void say(const std::string& line) {
    const std::string text = executable_base_name() + ": " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

void batch_reasons::file_not_copied(std::string_view source, const copy_failure& why,
                                    int /*error_line*/) {
    ++not_copied_;
    // The run's stored reason stands in only for the cause nothing_to_copy, and only once one was
    // set; otherwise failure_reason words the failure.
    const bool no_target = why.cause == copy_cause::nothing_to_copy && !no_target_reason_.empty();
    say("cannot copy " + quoted_for_display(source) + ": " +
        (no_target ? no_target_reason_ : failure_reason(why)));
}

void batch_reasons::copy_named(const named_copy& copy) {
    ++copied_;
    folders_.add(copy);
}

void batch_reasons::folder_not_synced(const std::string& folder, const std::error_code& error) {
    say("cannot sync the folder " + quoted_for_display(folder) + ": " +
        escaped_for_display(error.message()) +
        "; after a power cut its newest names may be missing");
}

void batch_reasons::print_summary(const std::string& folder, bool verified) const {
    if (copied_ + not_copied_ == 0) {
        return; // no file was named: nothing to sum up
    }
    // The flag changes only the wording; the number counts named copies either way.
    const std::string counts =
        std::to_string(copied_) + (verified ? " copied and verified" : " copied");
    const std::string rest = ", " + std::to_string(not_copied_) + " not copied";
    if (folder.empty()) {
        say(counts + rest + " (" +
            (no_target_reason_.empty() ? "no target folder was given" : no_target_reason_) + ")");
    } else if (folders_.folder_count() > 1) {
        say(counts + rest + ": " + folders_.counts_text());
    } else {
        say(counts + " into " + quoted_for_display(folder) + rest);
    }
}

} // namespace brimtag
