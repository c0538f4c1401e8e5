// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/incomplete_copies.h"

#include "journal/entry_check.h"
#include "journal/journal_reader.h"
#include "journal/journal_store.h"

#include <cstdlib>
#include <optional>

namespace brimtag {
namespace {

// Gathers the paths of partial copies that stopped runs left in one target folder. The target is
// first resolved to its real path, because it is matched as text against the folder paths in the
// journals. Each journal that is neither undone nor ended is read, and its matching folders are
// checked against the disk through entries_still_same. A path that cannot be resolved comes back
// empty, which ends the search with nothing found.
std::string own_path_of(const std::string& folder) {
    std::string path;
    if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    return path;
}

void add_stayed_partial(const journal_folder& folder, std::vector<std::string>& found) {
    // The indexes point into folder.files; whole files that still stand are passed over, since
    // only partial ones are wanted.
    for (const std::size_t i : entries_still_same(folder)) {
        if (folder.files[i].partial) {
            found.push_back(journal_entry_path(folder.path, folder.files[i].name));
        }
    }
}

} // namespace

std::vector<std::string> incomplete_copies_in(const std::string& journals_path,
                                              const std::string& target_folder) {
    std::vector<std::string> found;
    try {
        journal_folder_state state = journal_folder_state::refused;
        std::string problem;
        const unique_fd journals = open_journal_folder_to_read(journals_path, state, problem);
        const std::string target = own_path_of(target_folder);
        if (!journals.is_open() || target.empty()) {
            return found;
        }
        for (const journal_file& file : list_journals(journals.get())) {
            if (file.undone) {
                continue;
            }
            // A run that ended removed whatever it left partial.
            const std::optional<std::string> text = read_stopped_journal(journals.get(), file);
            if (!text) {
                continue;
            }
            const journal_reading reading = read_journal(*text);
            // A text that does not read as a journal is skipped, so one such file does not hide
            // the others.
            if (!reading.journal || reading.journal->ended) {
                continue;
            }
            for (const journal_folder& folder : reading.journal->folders) {
                // The search goes on after a match, so a folder named again later in the journal
                // is looked at too.
                if (folder.path == target) {
                    add_stayed_partial(folder, found);
                }
            }
        }
    } catch (...) {
        // Out of memory: the run goes on without the notice.
    }
    return found;
}

} // namespace brimtag
