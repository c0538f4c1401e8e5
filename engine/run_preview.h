// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole run previewed: what Copy_FileList would do now with every entry of a list,
// creating nothing. Each file goes through the same file test, composition and search as
// its copy; a name that an earlier file of the same preview would take counts as taken,
// so the preview matches the run name for name when nothing else changes the target
// folder in between. It writes no error line and does not yield, so no other handler
// runs while a handler asks for it.

#include "engine/copy_failure.h"

#include <optional>
#include <string>
#include <vector>

namespace brimtag {

struct previewed_file {
    std::string source;
    // The name the copy would receive, in `folder` (the target folder as given); nothing
    // when it would not be copied, then `why` says why.
    std::optional<std::string> name;
    std::string folder;
    copy_failure why;
    // The name was to show when the photo was taken, and the file carries no capture
    // date: its change time stands in (capture_date_missing_text says so).
    bool capture_date_missing = false;
};

// What the dry run and the window's preview say of such a file.
inline constexpr const char* capture_date_missing_text =
    "no capture date; its modification time is used";

struct run_preview {
    std::vector<previewed_file> files; // one for each entry that is not empty, in order
    // The run would write error lines (its batch would end with status 1): a file would
    // not be copied although it is there, or a test that cannot answer would end the run.
    bool has_errors = false;
    // A file test that cannot answer would end the run at the last file listed.
    bool ends_early = false;
};

// The preview of a run over these sources, as Copy_FileList runs over va_var_FileList.
run_preview preview_run(const std::vector<std::string>& sources);

// One source's preview on its own, as preview_target_name gives it, with why it would not
// be copied and whether its stamp stands in for a missing capture date.
previewed_file preview_file(const std::string& source);

// The sources of va_var_FileList in the order Copy_FileList takes them.
std::vector<std::string> listed_sources();

} // namespace brimtag
