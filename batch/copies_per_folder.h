// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders a batch's copies went into, told apart by the folder itself. The target
// folder's path is read afresh for every file, so when another folder takes the path over
// during the run (the folder moved away, a symlink or a new folder put in its place) the
// later copies go there. Each such change is said once on standard error as it happens,
// and the summary counts the copies of each folder.

#include "engine/copy_observer.h"
#include "platform/unique_fd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brimtag {

class copies_per_folder {
public:
    // A copy has taken its name. When its folder is another than the last copy's, the
    // line "'<path>' leads to another folder now, '<own path>'; the copies from here on go
    // there" is said.
    void add(const named_copy& copy);

    std::size_t folder_count() const { return folders_.size(); }

    // "387 into '/home/me/T.old', 1613 into '/home/me/T'": each folder where it stands
    // now, in the order the run met them.
    std::string counts_text() const;

private:
    struct folder {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        unique_fd held; // to tell where the folder stands at the end
        std::string path_then;
        int copies = 0;
    };
    std::vector<folder> folders_;
    std::size_t last_ = 0;
};

} // namespace brimtag
