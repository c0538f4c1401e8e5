#pragma once

// Making one copy without ever replacing anything and without leaving a half-written file
// under a real name.
//
// The data goes first into a file of the target folder that has no name yet (O_TMPFILE)
// or, where the file system cannot do that, a hidden name of our own created with O_EXCL.
// Only when the data, the permission bits and the modification time are all in place does
// the file receive the composed name, by linkat or renameat2(RENAME_NOREPLACE), both of
// which fail with EEXIST rather than replace an entry that appeared after the entry test.
// A failed or abandoned copy removes its temporary file.

#include "engine/target_folder.h"

#include <string>
#include <sys/types.h>
#include <system_error>

namespace brimtag {

enum class take_result {
    taken,      // the copy now bears the name
    name_in_use // something of that name appeared first: try the next name
};

class safe_copy {
public:
    safe_copy() = default;
    ~safe_copy() { discard(); }
    safe_copy(const safe_copy&) = delete;
    safe_copy& operator=(const safe_copy&) = delete;

    // Opens the source (it must still be a regular file: a fifo or device swapped in since
    // the file test is refused, and opening never blocks) and writes its data into a new
    // temporary file in the open folder. An earlier prepared copy is discarded first.
    std::error_code prepare(const std::string& source, const target_folder& folder);

    bool prepared() const { return temp_fd_ >= 0; }
    // The path of the folder the prepared copy waits in.
    const std::string& folder() const { return folder_; }

    // Gives the prepared file the plain name inside the folder it was prepared in, which
    // must still be open. After taken, this object holds nothing any more; after
    // name_in_use, the prepared file waits for another name. An error leaves the prepared
    // file for discard().
    std::error_code take_name(const target_folder& folder, const std::string& name,
                              take_result& result);

    // Removes the temporary file, if any, and closes everything.
    void discard();

private:
    std::error_code write_temporary(const std::string& source, const target_folder& folder);
    std::error_code create_temporary(const target_folder& folder, mode_t source_mode);
    int link_unnamed(const target_folder& folder, const std::string& name) const;
    void close_all();

    int source_fd_ = -1;
    int temp_fd_ = -1;
    int hidden_folder_fd_ = -1; // our own handle on the folder of a hidden temporary name
    std::string folder_;
    std::string temp_name_;   // empty for an unnamed (O_TMPFILE) file
    mode_t created_mode_ = 0; // the bits the temporary file was created with
};

// For tests: called with the folder and the name just before a copy takes that name, so a
// test can create the name itself in between and see the copy step aside. nullptr (the
// default) calls nothing.
using before_name_taken_hook = void (*)(const std::string& folder, const std::string& name);
void set_before_name_taken_hook(before_name_taken_hook hook);

// For tests: false makes every copy take the hidden-name path that file systems without
// unnamed files take (true, the default, uses unnamed files wherever they work).
void set_unnamed_temporaries_allowed(bool allowed);

// Removes the hidden temporary file of the copy in progress, if there is one; safe to call
// from a signal handler (SIGTERM, SIGINT) before the program ends. Unnamed temporary files
// need no such care: the system drops them when the process ends.
void remove_temporary_copy() noexcept;

} // namespace brimtag
