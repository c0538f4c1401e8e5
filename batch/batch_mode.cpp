#include "batch/batch_mode.h"

#include "batch/batch_arguments.h"
#include "batch/batch_signals.h"
#include "batch/batch_usage.h"
#include "engine/copy_engine.h"
#include "platform/command_line.h"
#include "platform/exit_status.h"

#include <cstdio>
#include <vector>

namespace brimtag {
namespace {

bool is_only(const std::vector<std::string>& arguments, const char* option) {
    return arguments.size() == 1 && arguments.front() == option;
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
    const copy_scope cleanup(nullptr, &remove_temporary_copy_on_signals());
    // Every argument is read before the first file is copied, so each option applies to
    // every file of the run wherever it stands.
    if (!read_batch_arguments(arguments)) {
        return exit_guard;
    }
    Copy_FileList(); // the run is judged by its error lines alone
    const batch_result result = collect_batch_result();
    show_result(result);
    return result.has_errors ? exit_errors : exit_done;
}

} // namespace brimtag
