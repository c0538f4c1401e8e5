// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The last close of a cancelled copy's file, done off the copy's thread: the file bears no
// name any more (or never bore one), but its close frees all of its data and waits for the
// part of it already on its way to the disk, which takes a tenth of a second or more for a
// large partial (0.3 s for 1.5 GiB on a tmpfs). Cancel has nothing to wait for once the
// name is gone.

namespace brimtag {

// Takes over the descriptor of a file that no name leads to and closes it soon, on a
// thread of its own. The files handed over and not yet closed are closed before the
// program ends.
void close_behind(int fd);

} // namespace brimtag
