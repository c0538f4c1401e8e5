// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_result.h"

#include "platform/standard_output.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"
#include "text/str_helpers.h"

namespace brimtag {

// Builds the report of a run from the global error list and prints it. The lines gathered decide
// has_errors, add_note may lengthen the text later without touching that flag, and CR LF turns
// into newlines only on the way to standard output.
batch_result collect_batch_result() {
    batch_result result;
    std::string lines;
    if (va_var_ErrorList.exists()) {
        for (int i = va_var_ErrorList.lower(); i <= va_var_ErrorList.upper(); ++i) {
            if (!va_var_ErrorList[i].empty()) {
                lines += escaped_for_display(va_var_ErrorList[i]);
                lines += "\r\n";
            }
        }
    }
    result.has_errors = !lines.empty();
    result.text = result.has_errors ? "Error\r\n" + lines : std::string("BrimTag done...");
    return result;
}

void add_note(batch_result& result, const std::string& line) {
    // "BrimTag done..." has no line end, so a note first gets one; an error report already ends in
    // CR LF.
    if (!result.text.empty() && !result.text.ends_with("\r\n")) {
        result.text += "\r\n";
    }
    result.text += line + "\r\n";
}

std::string terminal_text(const std::string& text) {
    std::string out = Str_Replace(text, "\r\n", "\n");
    if (out.empty() || out.back() != '\n') {
        out += '\n';
    }
    return out;
}

void print_batch_result(const batch_result& result) {
    write_standard_output(terminal_text(result.text));
}

} // namespace brimtag
