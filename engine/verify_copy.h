// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a copy back from the device before it receives its name. The copy must be on
// stable storage already: its pages are then clean, and dropping them from the page cache
// makes the next read go to the device, so what is compared is what the disk holds, not
// what this process wrote. The source is opened and read again, and both are compared
// byte for byte; a hole reads as zeros on either side, so holes compare as zeros.

#include "engine/copy_failure.h"

#include <optional>
#include <string>

namespace brimtag {

// Whether the window's events run between the pieces read: on the run's thread they do;
// on a thread of its own they must not.
enum class verify_pace { yielding, quiet };

// Nothing when the copy (an open descriptor, which may be open for writing only: the
// file is opened again for reading) holds exactly what the source holds now;
// copy_cause::copy_differs when it does not, or the system's error when either cannot be read.
std::optional<copy_failure> verify_copy(int written_fd, const std::string& source,
                                        verify_pace pace = verify_pace::yielding);

} // namespace brimtag
