// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where run journals live: one file per run in ${XDG_STATE_HOME:-~/.local/state}/BrimTag/,
// named run-<n>.journal while its run can be undone and run-<n>.undone once it was, n
// counting up from 1 so that the highest is the latest run. The folder is private to the
// user (0700), each journal too (0600); a new run removes the oldest so that the last
// journals_kept remain. A problem said of the folder names it in the quoted form in which
// the program shows every path (text/display_text.h).

#include "platform/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace brimtag {

inline constexpr std::size_t journals_kept = 20;

// The journal folder; empty when neither XDG_STATE_HOME nor a home folder is known.
std::string journal_folder_path();

struct journal_file {
    std::uint64_t number = 0;
    bool undone = false;

    bool operator==(const journal_file&) const = default;
};

std::string journal_file_name(const journal_file& file);
// The journal a folder entry's name stands for; nothing for any other name.
std::optional<journal_file> parse_journal_file_name(std::string_view name);

// The folder opened to write journals in, made (0700, with the folders on the way) when
// missing and narrowed to 0700; a symlink or a folder of another user is refused (then
// `problem` says why).
unique_fd open_journal_folder_to_write(const std::string& path, std::string& problem);

enum class journal_folder_state {
    opened,
    missing, // no journal was ever written
    refused  // a symlink, no folder, another user's, writable by others, unreadable
};
// The folder opened to read journals from; symlinks at its own name are never followed.
unique_fd open_journal_folder_to_read(const std::string& path, journal_folder_state& state,
                                      std::string& problem);

// The journals in the opened folder, oldest first; every other entry is left out.
std::vector<journal_file> list_journals(int folder_fd);

// Creates the next run's journal (0600, appending, never replacing anything) after removing
// the oldest journals so that the new one is one of the last journals_kept.
unique_fd create_run_journal(int folder_fd, journal_file& created, std::error_code& error);

// Whether the run that writes that journal still goes on: its writer holds a lock on it
// from its creation to its end, in this process or another.
bool journal_being_written(int folder_fd, const journal_file& file);

// The whole text of a journal in the opened folder, refusing a symlink, anything but a
// regular file of this user that only this user may write, and a file too large to be one.
// Nothing when refused; then `problem` says why.
std::optional<std::string> read_journal_file(int folder_fd, const journal_file& file,
                                             std::string& problem);

// The same for a run that was stopped: nothing for a journal whose run ended (its last line
// is "end", which is all that is read of it) or still goes on, nor for one that is refused.
// Each journal is opened once.
std::optional<std::string> read_stopped_journal(int folder_fd, const journal_file& file);

} // namespace brimtag
