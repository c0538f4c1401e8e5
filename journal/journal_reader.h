// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a run journal (journal_format.h) back. The text is taken whole or not at all:
// an undo must never act on a journal that is cut off inside a line, holds a line of
// another kind, or names a folder or file outside the plain form the writer writes.

#include "journal/journal_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimtag {

struct journal_reading {
    std::optional<run_journal> journal; // nothing when the text was refused
    std::string problem;                // then why, e.g. `line 3: a name holding "/"`
};

journal_reading read_journal(std::string_view text);

} // namespace brimtag
