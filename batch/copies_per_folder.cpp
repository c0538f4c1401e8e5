// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/copies_per_folder.h"

#include "platform/descriptor_path.h"
#include "platform/program_location.h"
#include "text/display_text.h"

#include <cstdio>
#include <fcntl.h>

namespace brimtag {

// Counts copies by the folder they really went into, known by device and inode and not by path.
// Entries stay in the order first met, and last_ marks the one the latest copy used, which is how
// a change of folder is noticed.
void copies_per_folder::add(const named_copy& copy) {
    const auto device = static_cast<std::uint64_t>(copy.folder_device);
    const auto inode = static_cast<std::uint64_t>(copy.folder_inode);
    // The usual case, the same folder again, needs no search; last_ is a valid index only once the
    // list has an entry.
    if (!folders_.empty() && folders_[last_].device == device && folders_[last_].inode == inode) {
        ++folders_[last_].copies;
        return;
    }
    std::size_t found = 0;
    while (found < folders_.size() &&
           (folders_[found].device != device || folders_[found].inode != inode)) {
        ++found;
    }
    if (found == folders_.size()) {
        folder seen;
        seen.device = device;
        seen.inode = inode;
        if (copy.folder_fd >= 0) {
            // Our own duplicate stays open whatever becomes of the copy's descriptor, and while it
            // is open the inode number cannot pass to another folder.
            seen.held.reset(::fcntl(copy.folder_fd, F_DUPFD_CLOEXEC, 0));
        }
        seen.path_then = seen.held.is_open() ? path_of_descriptor(seen.held.get()) : copy.folder;
        folders_.push_back(std::move(seen));
    }
    // The first folder gives found 0 and last_ 0, so nothing is said. Folders A, B, A give two
    // lines, one for each switch.
    if (!folders_.empty() && found != last_ && folders_.size() > 1) {
        const std::string line = executable_base_name() + ": " + quoted_for_display(copy.folder) +
                                 " leads to another folder now, " +
                                 quoted_for_display(folders_[found].path_then) +
                                 "; the copies from here on go there\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    last_ = found;
    ++folders_[found].copies;
}

std::string copies_per_folder::counts_text() const {
    std::string text;
    for (const folder& seen : folders_) {
        // Asked afresh, so a folder moved since shows its present path; path_then serves when
        // there is none.
        std::string where = seen.held.is_open() ? path_of_descriptor(seen.held.get()) : "";
        if (where.empty()) {
            where = seen.path_then;
        }
        text.append(text.empty() ? "" : ", ").append(std::to_string(seen.copies));
        text.append(" into ").append(quoted_for_display(where));
    }
    return text;
}

} // namespace brimtag
