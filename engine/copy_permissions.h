// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a copy keeps of its source's access beyond the permission bits: the ACL, so that a
// copy is never open to more people than its source (named users and groups keep their
// rights, and an ACL the target folder hands down by default does not widen the copy), and
// the user.* extended attributes, where desktop tags, ratings and comments live.

#include <sys/types.h>

namespace brimtag {

enum class acl_outcome {
    kept,    // the copy bears the source's ACL (or, like it, none beyond its bits)
    narrowed // the target refused the ACL: the copy's group bits were narrowed instead
};

// Gives the copy (target_fd, already bearing the source's permission bits `mode`) the
// source's ACL and user.* attributes. Where the target's file system keeps no ACL, the
// group bits become what the source's ACL grants the owning group (its entry within the
// mask), so the copy is never wider open than the source; named users and groups then
// lose their access to the copy, which is the narrower side. user.* attributes the target
// refuses are left behind, as other copy tools do.
acl_outcome keep_acl_and_attributes(int source_fd, int target_fd, mode_t mode);

} // namespace brimtag
