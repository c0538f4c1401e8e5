// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a file a journal names is still the one the run made, looked at without ever
// following a symlink: its folder is opened part by part from the root, each part refused
// when it is a symlink, and the name is looked at inside that folder.

#include "journal/journal_format.h"
#include "platform/unique_fd.h"

#include <cstddef>
#include <string>
#include <vector>

namespace brimtag {

// The folder of an absolute path with no symlink on the way; closed with errno's cause
// (ENOENT: gone; ELOOP or ENOTDIR: a symlink or file stands in the way).
unique_fd open_folder_without_symlinks(const std::string& path, int& error);

enum class entry_state {
    same,      // a regular file of that name with the identity the journal gives
    changed,   // something else bears the name: another file, a changed one, a symlink
    gone,      // nothing bears the name
    unanswered // the name could not be looked at (error says why)
};

entry_state check_entry(int folder_fd, const journal_entry& entry, int& error);

// The entries of a journal's folder that are still the same now, by index; a partial
// entry that became whole is left to its file line. Nothing when the folder cannot be
// opened.
std::vector<std::size_t> entries_still_same(const journal_folder& folder);

} // namespace brimtag
