// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a profile file whole and replacing it whole.

#include "settings/profile_parser.h"

#include <string>

namespace brimtag {

enum class profile_read_status {
    read,       // the file was read
    missing,    // no file of that path (or a folder on the way is missing)
    unreadable, // something is there, but it cannot be read as a file
};

struct loaded_profile {
    profile_read_status status = profile_read_status::missing;
    profile_document document; // empty unless read
};

loaded_profile load_profile(const std::string& path);

// Replaces the file with the document's content without ever leaving a half-written file:
// the content goes to a temporary file beside it, reaches the disk, and then takes the
// file's name in one rename. A file that was there keeps its permission bits; a new one is
// private to the user (0600), as it holds folder paths. A symbolic link at the path is
// followed, so the file it points to is replaced (or created, when it is not there yet)
// and the link stays. A read-only file (profile_is_read_only) is left as it is. Returns
// false, with the previous file untouched and no temporary file left, when any step fails.
bool store_profile(const std::string& path, const profile_document& document);

// True when a file is at the path (links followed) that its owner made read-only (no write
// bit at all) or that this user may not write: a save leaves such a file as it is, though
// the folder would let it be replaced.
bool profile_is_read_only(const std::string& path);

} // namespace brimtag
