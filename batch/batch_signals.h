// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

class signal_cleanup;

// A batch ended by SIGTERM, SIGINT or SIGHUP in the middle of a copy would leave the
// copy's hidden temporary file in the target folder (on file systems without unnamed
// files). From this call on, such a signal removes the files kept in the record returned
// (hand it to the copies by a copy scope) and then ends the program by the same signal,
// as it would have ended anyway.
signal_cleanup& remove_temporary_copy_on_signals();

} // namespace brimtag
