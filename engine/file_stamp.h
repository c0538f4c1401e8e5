// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A source file's own moment for the date-time text of its name: when it was last
// changed, or when the photo was taken (photo/capture_time.h), its change time where it
// carries no capture date. Each file of a run so gets its own stamp.

#include "platform/clock.h"
#include "state/stamp_source.h"

#include <optional>
#include <string>
#include <system_error>

namespace brimtag {

struct file_moment {
    local_date_time value;
    // A photo's moment was asked for and the file carries none: `value` is its change
    // time.
    bool capture_date_missing = false;
};

// The moment of the source for a stamp source other than the start; nothing, with the
// system's answer in `error`, when the file cannot be opened or its times read.
std::optional<file_moment> moment_of_file(const std::string& source, stamp_source from,
                                          std::error_code& error);

} // namespace brimtag
