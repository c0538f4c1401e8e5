// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The removal of one file a journal names, safe against anything that renames other
// files over its name meanwhile. The entry is pinned by a descriptor and checked; then
// whatever bears the name is moved to a private name of the same folder (never replacing
// anything) and removed only when it is the pinned file: the pinned inode cannot be
// reused while we hold it, so what is removed is exactly what was checked. Anything else
// that was moved goes back under its name, or stays under the private name when its own
// was taken meanwhile.

#include "journal/journal_format.h"

#include <string>

namespace brimtag {

struct entry_removal {
    enum class outcome {
        removed,
        changed,    // something else bears the name; it was left there (or put back)
        gone,       // nothing bears the name
        displaced,  // not the run's file, and its name was taken meanwhile: left_as holds it
        unanswered, // the name could not be looked at, moved or removed (error says why)
    };
    outcome result = outcome::unanswered;
    int error = 0;
    std::string left_as; // the private name, for displaced
};

entry_removal remove_entry_if_same(int folder_fd, const journal_entry& entry);

} // namespace brimtag
