// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_mode.h"

#include "batch/batch_arguments.h"
#include "batch/batch_dry_run.h"
#include "batch/batch_reasons.h"
#include "batch/batch_signals.h"
#include "batch/batch_undo.h"
#include "batch/batch_usage.h"
#include "batch/weakest_way_notice.h"
#include "engine/copy_engine.h"
#include "engine/overlap_run.h"
#include "journal/incomplete_copies.h"
#include "journal/journal_store.h"
#include "journal/journaled_run.h"
#include "journal/undo_run.h"
#include "platform/command_line.h"
#include "platform/descriptor_limit.h"
#include "platform/exit_status.h"
#include "platform/program_location.h"
#include "platform/standard_output.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

namespace brimtag {
namespace {

bool is_only(std::span<const char* const> arguments, std::string_view option) {
    return arguments.size() == 1 && arguments.front() == option;
}

// "--dry-run", "--no-sync" and "--verify" are options only when spelled exactly so (a target folder
// named "-dry-run-folder" stays one); each applies wherever it stands. The reading of the
// rest passes over them.
bool is_run_switch(std::string_view argument) {
    return argument == "--dry-run" || argument == "--no-sync" || argument == "--verify";
}
bool has_switch(std::span<const char* const> arguments, std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

// Whether the arguments name one file at most (options and blank arguments aside).
bool at_most_one_file(std::span<const char* const> arguments) {
    const auto names_a_file = [](std::string_view argument) {
        return !argument.empty() && argument.front() != '-' &&
               argument.find_first_not_of(' ') != std::string_view::npos;
    };
    return std::count_if(arguments.begin(), arguments.end(), names_a_file) <= 1;
}

// A batch raises its soft descriptor limit towards this, and may keep a quarter of it in
// flight: nothing in a batch waits with select() while its copies are in flight (a result
// box opens only once they are all closed).
constexpr unsigned long batch_descriptor_limit = 16384;
constexpr int batch_descriptors_in_flight = 1024;
// A run that flushes its copies holds more written ahead: the files in flight make the
// groups that share a flush, and no name is given while a flush runs (its record goes to
// the disk first), so every flush more pauses the names once more. 10,000 files of 4 KiB
// into ext4 took 14 to 25 flushes with 1024 in flight and 9 to 15 with 4096: 0.91 against
// 1.25 x (cp -n, then sync -f), medians of 11 rotated rounds; 100,000 files of 1 KiB took
// 6.1 s against 9.4 s, for 2 MiB more memory.
constexpr int flushed_batch_descriptors_in_flight = 4096;

// For benchmarks: BRIMTAG_COPY_STATS names a file that receives the run's worker count,
// the most descriptors its workers held at once, and where the time of the run went.
void write_copy_stats(const overlap_stats& stats) {
    const char* path = std::getenv("BRIMTAG_COPY_STATS");
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (std::FILE* file = std::fopen(path, "we")) {
        std::fprintf(file,
                     "workers=%d\ndescriptors_in_flight_peak=%d\nrun_ms=%.1f\n"
                     "run_thread_cpu_ms=%.1f\nrun_thread_waited_ms=%.1f\nnames_known_taken=%lld\n",
                     stats.workers, stats.peak_descriptors, static_cast<double>(stats.run_ns) / 1e6,
                     static_cast<double>(stats.run_thread_cpu_ns) / 1e6,
                     static_cast<double>(stats.waited_ns) / 1e6,
                     static_cast<long long>(stats.names_known_taken));
        std::fclose(file);
    }
}

int print(const std::string& text) {
    write_standard_output(text);
    return exit_done;
}

void say(const std::string& line) {
    const std::string text = executable_base_name() + ": " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

std::optional<int> answer_help_or_version() {
    const std::span<const char* const> arguments = command_line_arguments();
    if (is_only(arguments, "--help")) {
        return print(usage_text());
    }
    if (is_only(arguments, "--version")) {
        return print(version_text());
    }
    return std::nullopt;
}

int run_batch_mode(const batch_result_shower& show_result) {
    const std::span<const char* const> arguments = command_line_arguments();
    if (const std::optional<int> answered = answer_help_or_version()) {
        return *answered;
    }
    if (is_only(arguments, "--undo")) {
        const batch_result result = undo_last_run();
        show_result(result);
        return result.has_errors ? exit_errors : exit_done;
    }
    weakest_way_notice notice;
    copy_scope_settings settings;
    settings.observer = &notice;
    settings.cleanup = &remove_temporary_copy_on_signals();
    if (has_switch(arguments, "--no-sync")) {
        settings.durable = false;
    }
    const bool verify = has_switch(arguments, "--verify");
    if (verify) {
        settings.verify = true;
    }
    settings.descriptors = settings.durable.value_or(true) || verify
                               ? flushed_batch_descriptors_in_flight
                               : batch_descriptors_in_flight;
    // One file cannot overlap with another: the workers would only cost their start.
    if (at_most_one_file(arguments)) {
        settings.workers = 0;
    }
    overlap_stats stats;
    settings.stats = &stats;
    const copy_scope scope(settings);
    // Every argument is read before the first file is copied, so each option applies to
    // every file of the run wherever it stands.
    // Each argument that does not apply is said on standard error as it is passed over;
    // standard output keeps the one result.
    std::string why_stopped;
    std::string target_refused;
    const auto ignored = [&target_refused](const ignored_argument& argument) {
        say("ignored " + quoted_for_display(argument.argument) + ": " + argument.why);
        if (argument.names_target_folder) {
            target_refused = argument.why;
        }
    };
    if (!read_batch_arguments(arguments, is_run_switch, &why_stopped, ignored)) {
        // No result is shown; standard error says why nothing was copied.
        say("nothing was copied: " + escaped_for_display(why_stopped) + " (exit status 2)");
        return exit_guard;
    }
    // Without a target folder every file fails: the reason names the folder given.
    const std::string no_target_reason = va_str_Path_To.empty() ? target_refused : std::string();
    if (has_switch(arguments, "--dry-run")) {
        return print_dry_run(no_target_reason);
    }
    std::optional<std::string> cannot_undo;
    batch_reasons reasons;
    reasons.set_no_target_reason(no_target_reason);
    // Copies a stopped run left partial in the target folder, told before this run adds
    // its own beside them.
    for (const std::string& path : incomplete_copies_in(journal_folder_path(), va_str_Path_To)) {
        say(quoted_for_display(path) + " " + incomplete_text);
    }
    {
        journaled_run journal(journal_folder_path());
        const copy_scope telling(&reasons);
        // Room for the copies in flight (engine/overlap_run.cpp takes a quarter of the
        // limit). Only the batch raises it: the window's libraries may still wait on
        // descriptors with select(), which cannot reach beyond 1024.
        raise_descriptor_limit(batch_descriptor_limit);
        Copy_FileList(); // the run is judged by its error lines alone
        write_copy_stats(stats);
        cannot_undo = journal.finish();
    }
    reasons.print_summary(va_str_Path_To, verify);
    batch_result result = collect_batch_result();
    if (cannot_undo) {
        add_note(result, *cannot_undo);
    }
    show_result(result);
    return result.has_errors ? exit_errors : exit_done;
}

} // namespace brimtag
