// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Undo of the last run: the latest journal not undone yet is read whole (a damaged or
// hostile one is refused and nothing is removed), then of the files it names only those
// still the same (entry_check.h) are removed; every other one is kept and said why. The
// journal is then marked undone, so the next undo takes the run before it.

#include "journal/journal_format.h"
#include "journal/journal_store.h"
#include "platform/unique_fd.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace brimtag {

// The run an undo would take, read and checked, for the question before it.
struct undo_candidate {
    enum class status {
        ready,
        nothing_to_undo, // no journal, or every run kept was undone
        refused          // the journal folder or journal cannot be used: see problem
    };
    status state = status::nothing_to_undo;
    std::string problem; // as it is shown, its paths quoted
    std::string journal_path;
    journal_file file;
    run_journal journal;
    std::time_t ended = 0; // when the journal was last written
    // What became of the run's files so far, one count for each (a copy written in place
    // that became whole counts once): still the same now, so an undo removes them; changed
    // since (another file, or something else, bears the name); no longer there; and those
    // that could not be looked at.
    std::size_t removable = 0;
    std::size_t changed = 0;
    std::size_t gone = 0;
    std::size_t unanswered = 0;
    std::size_t made() const { return removable + changed + gone + unanswered; }
    unique_fd journal_folder;
};

undo_candidate find_undo_candidate(const std::string& journal_folder);

// Said of a copy written in place by a run that was stopped before it was whole.
inline constexpr const char* incomplete_text =
    "may be incomplete: the run that wrote it was stopped";

inline constexpr const char* older_journal_text =
    "This run's journal is of an older format: its files were compared by inode, size and "
    "modification time only.";

// What an undo says when there is no run left to take back.
inline constexpr const char* nothing_to_undo_text =
    "Nothing to undo: no copy is recorded that was not undone.";

enum class kept_reason {
    changed,    // "changed since the copy"
    gone,       // "no longer there"
    displaced,  // not the run's file, moved aside while it was checked and left under a
                // private name (the path) because its own (detail) was taken meanwhile
    not_removed // it could not be looked at or removed (detail says why)
};

struct kept_file {
    std::string path;
    kept_reason reason = kept_reason::changed;
    std::string detail;
};

// "changed since the copy", "no longer there", "could not be removed (Permission denied)",
// "not the run's file; it bore the name '/home/me/out/a_001.txt', which was taken meanwhile".
std::string kept_reason_text(const kept_file& file);
// "kept '/home/me/out/a_001.txt': changed since the copy"
std::string kept_line(const kept_file& file);

struct undo_report {
    std::size_t removed = 0;
    std::vector<kept_file> kept;
    std::string problem; // the run could not be marked undone: see why
    // The journal is of the format without change and birth times: its files were
    // compared by inode, size and modification time alone, as that format allows.
    bool compared_as_before = false;
    // Removed files that the run was writing in place when it was stopped.
    std::vector<std::string> incomplete;
};

// "3 removed, 1 kept"; count writes each number (plain digits when not given: the window
// groups them as the user's locale does).
std::string undo_counts_text(const undo_report& report,
                             const std::function<std::string(long long)>& count = {});

// The undo reported as a run is: "BrimTag undo done: 3 removed, 0 kept" alone, or
// "BrimTag undo: 2 removed, 1 kept", a line for each file kept and why, and why the run
// could not be marked undone; then "removed '<path>': may be incomplete: ..." for each copy
// the stopped run was writing in place; last, for a journal of the older format, the line
// older_journal_text. Each line is in the form it is shown, every path in it quoted
// (text/display_text.h), and so is the problem of a candidate refused.
std::vector<std::string> undo_report_lines(const undo_report& report);
bool undo_left_something(const undo_report& report);

// Removes what is still the same of a ready candidate's files and marks its run undone.
undo_report undo_run(undo_candidate& candidate);

} // namespace brimtag
