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

#include "engine/copy_events.h"
#include "engine/copy_failure.h"
#include "engine/copy_options.h"
#include "engine/target_folder.h"
#include "platform/signal_cleanup.h"
#include "platform/unique_fd.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace brimtag {

enum class take_result {
    taken,      // the copy now bears the name
    name_in_use // something of that name appeared first: try the next name
};

class safe_copy {
public:
    // The copy's events (its progress, the name it is about to take) go to `events`,
    // which must outlive this object.
    explicit safe_copy(const copy_events& events) : events_(events) {}
    ~safe_copy() { discard(); }
    safe_copy(const safe_copy&) = delete;
    safe_copy& operator=(const safe_copy&) = delete;

    // Opens the source (it must still be a regular file: a fifo or device swapped in since
    // the file test is refused, and opening never blocks) and writes its data into a new
    // temporary file in the open folder, the way the options allow. An earlier prepared
    // copy is discarded first.
    std::optional<copy_failure> prepare(const std::string& source, const target_folder& folder,
                                        const copy_options& options);

    bool prepared() const { return temp_fd_.is_open(); }
    // The path of the folder the prepared copy waits in.
    const std::string& folder() const { return folder_; }

    // Gives the prepared file the plain name inside the folder it was prepared in, which
    // must still be open. After taken, this object holds nothing any more; after
    // name_in_use, the prepared file waits for another name. A failure leaves the prepared
    // file for discard().
    std::optional<copy_failure> take_name(const target_folder& folder, const std::string& name,
                                          take_result& result);

    // Removes the temporary file, if any, and closes everything.
    void discard();

private:
    std::optional<copy_failure> write_temporary(const std::string& source,
                                                const target_folder& folder,
                                                const copy_options& options);
    std::optional<copy_failure> create_temporary(const target_folder& folder,
                                                 const copy_options& options, mode_t source_mode);
    int link_unnamed(const target_folder& folder, const std::string& name) const;
    void forget_hidden_name();
    void close_all();

    const copy_events& events_;
    unique_fd source_fd_;
    unique_fd temp_fd_;
    unique_fd hidden_folder_fd_; // our own handle on the folder of a hidden temporary name
    std::string folder_;
    std::string temp_name_;   // empty for an unnamed (O_TMPFILE) file
    mode_t created_mode_ = 0; // the bits the temporary file was created with
    // The hidden name, kept for the signal handler of whoever installed one.
    signal_cleanup* cleanup_ = nullptr;
    signal_cleanup::entry cleanup_entry_;
};

} // namespace brimtag
