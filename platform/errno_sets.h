// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sets of errno values that the layers above read the same way.

#include <cerrno>

namespace brimtag {

// The errors by which a lookup of a path tells for certain that nothing is reachable by it:
// no such entry, a part of the path that is no folder, a symlink loop, a path or name too
// long to exist. Any other error (no permission, an I/O error, ...) leaves the question
// open.
constexpr bool nothing_there(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

// The errors by which creating or linking a name says that this file system does not
// take the name itself (characters it forbids, a name too long in its own encoding, bytes
// that are no text in its encoding), as opposed to the folder or the disk failing.
constexpr bool name_refused(int error) {
    return error == EINVAL || error == ENAMETOOLONG || error == EILSEQ;
}

} // namespace brimtag
