// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why a file was not copied. Every step of a copy (the checks, the name search, the safe
// copy, the data path) answers with one of these instead of a bare false, and
// Copy_OneFile hands it to the copy observer beside the error lines it writes.

#include <cerrno>
#include <string>
#include <system_error>

namespace brimtag {

enum class copy_cause {
    system_error,           // the system refused a step: `error` says what (no permission,
                            // no space left, an I/O error, ...)
    nothing_to_copy,        // the source path or the target folder path is empty
    source_vanished,        // the source is gone since it was chosen
    source_not_file,        // the source is a folder, fifo, device or socket (perhaps
                            // swapped in since it was chosen)
    source_folder_gone,     // the folder the sources are taken from is gone
    target_folder_gone,     // the target folder is gone (or is no folder any more)
    letters_missing,        // a letter table of the counter lacks an element
    counter_unusable,       // the counter cannot give a name (more positions than a name
                            // has bytes)
    front_text_holds_slash, // the front text holds "/": the name would lead elsewhere
    rear_text_holds_slash,  // the rear text holds "/"
    name_not_plain,         // the composed name is ".", "..", empty, holds a NUL or is
                            // longer than any file name (`first_name` holds it; `error`
                            // is ENAMETOOLONG then)
    names_taken,            // every name from `first_name` to `last_name` is taken (one
                            // name for a date-time name)
    name_refused,           // the target file system refuses this name (`first_name`):
                            // characters it forbids, too long in its encoding
    cancelled,              // the copy was stopped while its data was being written
                            // (copy_scope_settings::cancelled); nothing of it is left
    copy_differs,           // the copy, read back from the disk, is not what its source
                            // holds: it never received a name
    unexpected              // out of memory, or a handler run during a yield failed
};

struct copy_failure {
    copy_cause cause = copy_cause::unexpected;
    std::error_code error;  // the system's answer where there was one
    std::string first_name; // the names the cause speaks of, where it speaks of any
    std::string last_name;
};

inline copy_failure failure_of(copy_cause cause, int error = 0) {
    copy_failure failure;
    failure.cause = cause;
    if (error != 0) {
        failure.error = std::error_code(error, std::system_category());
    }
    return failure;
}

inline copy_failure system_failure(int error) {
    return failure_of(copy_cause::system_error, error);
}

// Whether the error says there is no room for the copy: no space left, or the quota spent.
inline bool no_space_left(const std::error_code& error) {
    return error == std::errc::no_space_on_device || error.value() == EDQUOT;
}

} // namespace brimtag
