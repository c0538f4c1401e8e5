// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/failure_reason.h"

#include "text/display_text.h"

namespace brimtag {
namespace {

// Turns a copy failure into a short text, chosen by its cause and, for some causes, by whether an
// error code is set or by the names it carries. Text from outside, system messages and file names
// alike, passes through the display escaping here, while the fixed texts go out as written.
std::string quoted(const std::string& name) {
    return quoted_for_display(name);
}

} // namespace

std::string failure_reason(const copy_failure& why) {
    switch (why.cause) {
    case copy_cause::system_error:
        // A zero error code tests false, and its message would speak of success, so a fixed text
        // stands in for it.
        return why.error ? escaped_for_display(why.error.message())
                         : std::string("the system refused a step");
    case copy_cause::nothing_to_copy:
        return "no target folder is chosen";
    case copy_cause::source_vanished:
        return "the file is no longer there";
    case copy_cause::source_not_file:
        return "it is no regular file";
    case copy_cause::source_folder_gone:
        return "the source folder is no longer there";
    case copy_cause::target_folder_gone:
        return "the target folder does not exist";
    case copy_cause::letters_missing:
        return "a letter table of the counter is incomplete";
    case copy_cause::counter_unusable:
        return "the counter cannot make a name this wide";
    case copy_cause::front_text_holds_slash:
        return "the front text holds '/'";
    case copy_cause::rear_text_holds_slash:
        return "the rear text holds '/'";
    case copy_cause::name_not_plain:
        if (why.error) { // longer than any file name may be
            return escaped_for_display(why.error.message());
        }
        return "the name " + quoted(why.first_name) + " is no plain file name";
    case copy_cause::names_taken:
        // Equal first and last names mean a single candidate, so the text names it once instead of
        // giving a range from a name to itself.
        if (why.first_name == why.last_name) {
            return "the name " + quoted(why.first_name) + " is taken";
        }
        return "every name from " + quoted(why.first_name) + " to " + quoted(why.last_name) +
               " is taken";
    case copy_cause::name_refused:
        return "the target file system refuses the name " + quoted(why.first_name);
    case copy_cause::cancelled:
        return "the copy was cancelled";
    case copy_cause::copy_differs:
        return "the copy read back differs from its source";
    // Leaves the switch for the text below it, which also answers a value outside the enumerators.
    // Without a default label a compiler can warn when a new cause has no case here.
    case copy_cause::unexpected:
        break;
    }
    return "an unexpected failure (out of memory)";
}

} // namespace brimtag
