// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The one report of a batch run, built from va_var_ErrorList.
struct batch_result {
    bool has_errors = false;
    // "Error", CR LF, then every non-empty line of the error list, each followed by CR LF;
    // or "BrimTag done..." when there is none. The lines are shown escaped
    // (text/display_text.h): a name cannot add a line or drive the terminal.
    std::string text;
};

batch_result collect_batch_result();

// A line after the result that does not change whether the run had errors (the journal
// could not be written, say), already in the form it is shown: its paths quoted and
// escaped (text/display_text.h).
void add_note(batch_result& result, const std::string& line);

// The same text for standard output: every CR LF becomes a newline, and the text ends with
// one.
std::string terminal_text(const std::string& text);

// Writes the text to standard output as terminal_text gives it.
void print_batch_result(const batch_result& result);

} // namespace brimtag
