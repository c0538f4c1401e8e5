#pragma once

namespace brimtag {

// A batch ended by SIGTERM, SIGINT or SIGHUP in the middle of a copy would leave the
// copy's hidden temporary file in the target folder (on file systems without unnamed
// files). From this call on, such a signal removes it first and then ends the program by
// the same signal, as it would have ended anyway.
void remove_temporary_copy_on_signals();

} // namespace brimtag
