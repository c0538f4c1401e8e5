// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/entry_check.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimtag {

// Tells whether files named by a journal are still what the run left, working from a folder
// descriptor instead of full paths. The folder is walked from the root one part at a time; each
// entry's name is then read inside that descriptor and compared with the recorded identity. When
// the walk fails, the descriptor comes back closed and error holds the cause.
unique_fd open_folder_without_symlinks(const std::string& path, int& error) {
    // O_PATH: a folder on the way need only be searchable, as for any path lookup.
    unique_fd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 1; folder.is_open() && start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        // The part is looked up in the descriptor held so far, before reset replaces it: for /a/b,
        // first a in the root, then b in a.
        folder.reset(
            ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = end + 1;
    }
    if (!folder.is_open()) {
        error = errno;
        return folder;
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0) {
        error = errno;
        folder.reset();
    } else if (!S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
        folder.reset();
    }
    return folder;
}

entry_state check_entry(int folder_fd, const journal_entry& entry, int& error) {
    file_identity now;
    mode_t mode = 0;
    if (!read_identity(folder_fd, entry.name.c_str(), now, mode)) {
        error = errno;
        return error == ENOENT ? entry_state::gone : entry_state::unanswered;
    }
    // Size and times move on while a copy is being written, so a partial entry can only be held to
    // its inode.
    const bool same =
        entry.partial ? is_same_inode(entry.identity, now) : is_same_file(entry.identity, now);
    if (!S_ISREG(mode) || !same) {
        return entry_state::changed;
    }
    return entry_state::same;
}

std::vector<std::size_t> entries_still_same(const journal_folder& folder) {
    std::vector<std::size_t> same;
    int error = 0;
    const unique_fd fd = open_folder_without_symlinks(folder.path, error);
    if (!fd.is_open()) {
        return same;
    }
    for_each_undone_entry(folder, [&](std::size_t i, const journal_entry& entry) {
        // Gone, changed and unanswered entries are left out alike, so error is not looked at here.
        if (check_entry(fd.get(), entry, error) == entry_state::same) {
            same.push_back(i);
        }
    });
    return same;
}

} // namespace brimtag
