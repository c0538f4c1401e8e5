// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace brimtag {

enum class instance_lock_result {
    acquired,       // this process is the only instance; the lock is held until it ends
    held_elsewhere, // another instance of the same program runs for this user
    unavailable,    // no lock could be made (no private folder for it): run anyway
};

// The previous-instance test: a per-user lock named after the executable's base name. Its
// folder comes from who the user is, never from the environment a start inherits, so a
// desktop session, an ssh login, a cron job and a shell without HOME or XDG_RUNTIME_DIR
// of one user all meet the same lock (instance_lock_folder). When unavailable, `problem`
// says why.
instance_lock_result acquire_instance_lock(const std::string& base_name, std::string& problem);

// The same in these folders: the lock of the first must be had, each further one is taken
// where it can be; held_elsewhere when any of them is held.
instance_lock_result acquire_instance_lock_in(const std::vector<std::string>& folders,
                                              const std::string& base_name, std::string& problem);

// Where the lock for that base name lives, empty when no private place can be had (for
// the window's raise socket beside it, the README and the tests).
std::string instance_lock_path(const std::string& base_name);

// The folder of the lock, decided from the user id and the home folder of the password
// database:
//   1. the user's runtime folder, <runtime_root>/<uid> (/run/user/<uid>), when it is a
//      folder of the user, not a symlink, that nobody else may write to;
//   2. else <home>/.cache/BrimTag, made when missing; the home and .cache must belong to
//      the user (or root) and be closed to others' writes, the last folder private;
//   3. else nothing, and `problem` says what was tried.
// Beside the runtime folder the lock under the home is taken too where it can be: a start
// made while the runtime folder did not exist yet (a cron job with no session open) holds
// that one.
// The variable BRIMTAG_LOCK_FOLDER names the folder instead, for tests and sandboxes that
// must not meet the user's own instances; it too must be a private folder of the user.
std::string instance_lock_folder(uid_t uid, const std::string& runtime_root,
                                 const std::string& home, std::string& problem);

} // namespace brimtag
