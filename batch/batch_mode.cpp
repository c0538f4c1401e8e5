#include "batch/batch_mode.h"

#include "batch/batch_arguments.h"
#include "batch/batch_dry_run.h"
#include "batch/batch_reasons.h"
#include "batch/batch_signals.h"
#include "batch/batch_undo.h"
#include "batch/batch_usage.h"
#include "batch/weakest_way_notice.h"
#include "engine/copy_engine.h"
#include "journal/journal_store.h"
#include "journal/journaled_run.h"
#include "platform/command_line.h"
#include "platform/exit_status.h"
#include "state/mod_brimtag.h"

#include <cstdio>
#include <vector>

namespace brimtag {
namespace {

bool is_only(const std::vector<std::string>& arguments, const char* option) {
    return arguments.size() == 1 && arguments.front() == option;
}

// "--dry-run" is an option only when spelled exactly so (a target folder named
// "-dry-run-folder" stays one); it applies wherever it stands. The rest, in order.
std::vector<std::string> without_dry_run(const std::vector<std::string>& arguments, bool& dry_run) {
    std::vector<std::string> rest;
    for (const std::string& argument : arguments) {
        if (argument == "--dry-run") {
            dry_run = true;
        } else {
            rest.push_back(argument);
        }
    }
    return rest;
}

int print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return exit_done;
}

} // namespace

int run_batch_mode(const std::string& /*command_line*/, const batch_result_shower& show_result) {
    const std::vector<std::string>& arguments = command_line_arguments();
    if (is_only(arguments, "--help")) {
        return print(usage_text());
    }
    if (is_only(arguments, "--version")) {
        return print(version_text());
    }
    if (is_only(arguments, "--undo")) {
        const batch_result result = undo_last_run();
        show_result(result);
        return result.has_errors ? exit_errors : exit_done;
    }
    bool dry_run = false;
    const std::vector<std::string> run_arguments = without_dry_run(arguments, dry_run);
    weakest_way_notice notice;
    const copy_scope cleanup(&notice, &remove_temporary_copy_on_signals());
    // Every argument is read before the first file is copied, so each option applies to
    // every file of the run wherever it stands.
    if (!read_batch_arguments(run_arguments)) {
        return exit_guard;
    }
    if (dry_run) {
        return print_dry_run();
    }
    std::optional<std::string> cannot_undo;
    batch_reasons reasons;
    {
        journaled_run journal(journal_folder_path());
        const copy_scope telling(&reasons);
        Copy_FileList(); // the run is judged by its error lines alone
        cannot_undo = journal.finish();
    }
    reasons.print_summary(va_str_Path_To);
    batch_result result = collect_batch_result();
    if (cannot_undo) {
        add_note(result, *cannot_undo);
    }
    show_result(result);
    return result.has_errors ? exit_errors : exit_done;
}

} // namespace brimtag
