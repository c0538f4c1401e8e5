// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

enum class instance_lock_result {
    acquired,       // this process is the only instance; the lock is held until it ends
    held_elsewhere, // another instance of the same program runs for this user
    unavailable,    // no lock could be made (no writable runtime folder): run anyway
};

// The previous-instance test: a per-user lock named after the executable's base name,
// in $XDG_RUNTIME_DIR or, without one, in a private folder of the user's cache.
instance_lock_result acquire_instance_lock(const std::string& base_name);

// Where the lock for that base name lives (for the README and the tests).
std::string instance_lock_path(const std::string& base_name);

} // namespace brimtag
