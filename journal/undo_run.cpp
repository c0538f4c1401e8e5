// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/undo_run.h"

#include "journal/entry_check.h"
#include "journal/entry_removal.h"
#include "journal/journal_reader.h"
#include "text/display_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// What the files of a folder that cannot be opened are: a folder that is gone took its
// files with it; one that is now reached through a symlink or a file is not the folder the
// run wrote into.
entry_state state_in_lost_folder(int error) {
    if (error == ENOENT) {
        return entry_state::gone;
    }
    // Other errors, such as EACCES, say nothing about the files themselves, so these are neither
    // gone nor changed but unanswered.
    return error == ELOOP || error == ENOTDIR ? entry_state::changed : entry_state::unanswered;
}

// Why a file is kept when its folder cannot be opened.
kept_file kept_for_folder(const std::string& path, int error) {
    switch (state_in_lost_folder(error)) {
    case entry_state::gone:
        return kept_file{path, kept_reason::gone, {}};
    case entry_state::changed:
        return kept_file{path, kept_reason::changed, {}};
    case entry_state::same:
    case entry_state::unanswered:
        break;
    }
    return kept_file{path, kept_reason::not_removed, std::strerror(error)};
}

// Counts what became of each file of the run, as undo_folder would find it now.
void count_entry_states(undo_candidate& candidate) {
    for (const journal_folder& folder : candidate.journal.folders) {
        int error = 0;
        const unique_fd fd = open_folder_without_symlinks(folder.path, error);
        for_each_undone_entry(folder, [&](std::size_t, const journal_entry& entry) {
            // One failed open answers for each entry visited: a folder deleted with three such
            // files in it adds 3 to gone. The counts are a forecast, as a file may still change
            // before undo_run gets to it.
            const entry_state state =
                fd.is_open() ? check_entry(fd.get(), entry, error) : state_in_lost_folder(error);
            switch (state) {
            case entry_state::same:
                ++candidate.removable;
                break;
            case entry_state::changed:
                ++candidate.changed;
                break;
            case entry_state::gone:
                ++candidate.gone;
                break;
            case entry_state::unanswered:
                ++candidate.unanswered;
                break;
            }
        });
    }
}

// Tries to remove the folder's entries one by one and notes each in the report: a removed file
// adds to the count, anything else goes into kept with its reason. One entry that cannot be
// removed does not stop the others.
void undo_folder(const journal_folder& folder, undo_report& report) {
    int error = 0;
    const unique_fd fd = open_folder_without_symlinks(folder.path, error);
    for_each_undone_entry(folder, [&](std::size_t, const journal_entry& entry) {
        const std::string path = journal_entry_path(folder.path, entry.name);
        if (!fd.is_open()) {
            report.kept.push_back(kept_for_folder(path, error));
            return;
        }
        const entry_removal removal = remove_entry_if_same(fd.get(), entry);
        switch (removal.result) {
        case entry_removal::outcome::removed:
            ++report.removed;
            // A partial copy counts as removed like any other; listing it here as well gives it a
            // line of its own in undo_report_lines.
            if (entry.partial) {
                report.incomplete.push_back(path);
            }
            break;
        case entry_removal::outcome::changed:
            report.kept.push_back(kept_file{path, kept_reason::changed, {}});
            break;
        case entry_removal::outcome::gone:
            report.kept.push_back(kept_file{path, kept_reason::gone, {}});
            break;
        case entry_removal::outcome::displaced:
            // The file now stands under left_as, so that is the path to report, and the name it
            // bore goes into detail, where kept_reason_text expects it.
            report.kept.push_back(kept_file{journal_entry_path(folder.path, removal.left_as),
                                            kept_reason::displaced, path});
            break;
        case entry_removal::outcome::unanswered:
            report.kept.push_back(
                kept_file{path, kept_reason::not_removed, std::strerror(removal.error)});
            break;
        }
    });
}

// find_undo_candidate does not skip a refused journal, so it hides the runs before it until it is
// removed; hence the closing advice.
std::string refused(const std::string& journal_path, const std::string& problem) {
    return "The run journal " + quoted_for_display(journal_path) + " is refused (" +
           escaped_for_display(problem) +
           "); nothing was removed. Remove that file to undo the run before it.";
}

} // namespace

// Finds the run to undo without removing its files. The candidate keeps its initial state when no
// journal is left to undo, is refused with a problem to show, or is ready, the only state undo_run
// acts on.
undo_candidate find_undo_candidate(const std::string& journal_folder) {
    undo_candidate candidate;
    try {
        journal_folder_state state = journal_folder_state::refused;
        std::string problem;
        candidate.journal_folder = open_journal_folder_to_read(journal_folder, state, problem);
        if (state == journal_folder_state::missing) {
            return candidate;
        }
        if (state == journal_folder_state::refused) {
            candidate.state = undo_candidate::status::refused;
            candidate.problem = "Nothing was undone: " + problem + ".";
            return candidate;
        }
        const std::vector<journal_file> files = list_journals(candidate.journal_folder.get());
        auto last = files.rbegin();
        // Walks from the back of the list past the runs already undone, so repeated undos step
        // back through it: with A, B and C listed and C marked undone, B is chosen.
        while (last != files.rend() && last->undone) {
            ++last;
        }
        if (last == files.rend()) {
            return candidate;
        }
        candidate.file = *last;
        candidate.journal_path = journal_folder + "/" + journal_file_name(candidate.file);
        // Refused until the last step below makes it ready, so the early returns need to set only
        // the problem.
        candidate.state = undo_candidate::status::refused;
        // Checked before reading, as a run in progress may still add files that this reading would
        // miss.
        if (journal_being_written(candidate.journal_folder.get(), candidate.file)) {
            candidate.problem = "Nothing was undone: the run that writes " +
                                quoted_for_display(candidate.journal_path) +
                                " still goes on. Undo it once that run has ended.";
            return candidate;
        }
        const std::optional<std::string> text =
            read_journal_file(candidate.journal_folder.get(), candidate.file, problem);
        if (!text) {
            candidate.problem = refused(candidate.journal_path, problem);
            return candidate;
        }
        journal_reading reading = read_journal(*text);
        if (!reading.journal) {
            candidate.problem = refused(candidate.journal_path, reading.problem);
            return candidate;
        }
        candidate.journal = std::move(*reading.journal);
        struct stat info {};
        // The time of the journal's last write stands for the end of the run. If it cannot be
        // read, ended keeps its initial value and the candidate still becomes ready.
        if (::fstatat(candidate.journal_folder.get(), journal_file_name(candidate.file).c_str(),
                      &info, AT_SYMLINK_NOFOLLOW) == 0) {
            candidate.ended = info.st_mtim.tv_sec;
        }
        count_entry_states(candidate);
        candidate.state = undo_candidate::status::ready;
    } catch (...) {
        // The exception may come after the journal was moved in; this state keeps undo_run from
        // acting on a half-filled candidate.
        candidate.state = undo_candidate::status::refused;
        candidate.problem = "Nothing was undone: out of memory.";
    }
    return candidate;
}

// The meaning of detail depends on the reason: the former path for displaced, a system error text
// for not_removed, and empty for the other two.
std::string kept_reason_text(const kept_file& file) {
    switch (file.reason) {
    case kept_reason::changed:
        return "changed since the copy";
    case kept_reason::gone:
        return "no longer there";
    case kept_reason::displaced:
        return "not the run's file; it bore the name " + quoted_for_display(file.detail) +
               ", which was taken meanwhile";
    case kept_reason::not_removed:
        break;
    }
    return "could not be removed (" + escaped_for_display(file.detail) + ")";
}

std::string kept_line(const kept_file& file) {
    return "kept " + quoted_for_display(file.path) + ": " + kept_reason_text(file);
}

std::string undo_counts_text(const undo_report& report,
                             const std::function<std::string(long long)>& count) {
    const auto number = [&count](std::size_t value) {
        const auto n = static_cast<long long>(value);
        // The count function may be empty; std::to_string then writes the number, so 5 removed
        // files and 2 kept give "5 removed, 2 kept".
        return count ? count(n) : std::to_string(n);
    };
    return number(report.removed) + " removed, " + number(report.kept.size()) + " kept";
}

bool undo_left_something(const undo_report& report) {
    return !report.kept.empty() || !report.problem.empty();
}

std::vector<std::string> undo_report_lines(const undo_report& report) {
    std::vector<std::string> lines;
    if (!undo_left_something(report)) {
        lines.push_back("BrimTag undo done: " + undo_counts_text(report));
    } else {
        // With 3 files removed and 1 kept, this line reads "BrimTag undo: 3 removed, 1 kept" and
        // one line for the kept file follows.
        lines.push_back("BrimTag undo: " + undo_counts_text(report));
        for (const kept_file& file : report.kept) {
            lines.push_back(kept_line(file));
        }
        if (!report.problem.empty()) {
            lines.push_back(report.problem);
        }
    }
    for (const std::string& path : report.incomplete) {
        lines.push_back("removed " + quoted_for_display(path) + ": " + incomplete_text);
    }
    if (report.compared_as_before) {
        lines.emplace_back(older_journal_text);
    }
    return lines;
}

undo_report undo_run(undo_candidate& candidate) {
    undo_report report;
    if (candidate.state != undo_candidate::status::ready) {
        return report;
    }
    try {
        report.compared_as_before =
            candidate.journal.version == journal_version_without_change_times &&
            candidate.journal.file_count() > 0;
        for (const journal_folder& folder : candidate.journal.folders) {
            undo_folder(folder, report);
        }
        journal_file undone = candidate.file;
        undone.undone = true;
        const int folder = candidate.journal_folder.get();
        // Renamed only after the removals: if the undo is cut short before this, the journal is
        // not marked and find_undo_candidate can offer it again.
        if (::renameat(folder, journal_file_name(candidate.file).c_str(), folder,
                       journal_file_name(undone).c_str()) != 0) {
            report.problem = "the run journal " + quoted_for_display(candidate.journal_path) +
                             " could not be marked undone (" + std::strerror(errno) + ")";
        }
        // Set even when the rename failed, so a second call with this candidate removes nothing; a
        // new find_undo_candidate would still see the unmarked journal.
        candidate.state = undo_candidate::status::nothing_to_undo; // it is done with
    } catch (...) {
        // Files counted before the exception stay in the report, so the problem is shown beside
        // what was already done.
        report.problem = "out of memory";
    }
    return report;
}

} // namespace brimtag
