// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Making one copy without ever replacing anything and, where the file system allows it,
// without a half-written file under a real name.
//
// The way (engine/copy_way.h) is the target folder's: the data goes first into a file of
// the folder that has no name yet (O_TMPFILE) or into a hidden name of our own created
// with O_EXCL, and only when the data, the permission bits and the modification time are
// all in place does the file receive the composed name, by linkat or
// renameat2(RENAME_NOREPLACE), which fail with EEXIST rather than replace an entry that
// appeared after the entry test. Where the file system has none of these, the file is
// created under the composed name with O_EXCL and written there. A failed or abandoned
// copy removes what it made.

#include "engine/copy_events.h"
#include "engine/copy_failure.h"
#include "engine/copy_options.h"
#include "engine/copy_way.h"
#include "engine/target_folder.h"
#include "platform/signal_cleanup.h"
#include "platform/unique_fd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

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
    // the file test is refused, and opening never blocks) and, on the ways with a
    // temporary file, writes its data into a new one in the open folder. An earlier
    // prepared copy is discarded first.
    std::optional<copy_failure> prepare(const std::string& source, const target_folder& folder,
                                        const copy_options& options, copy_way way);

    // Takes over an unnamed file that a worker wrote in the folder of that path
    // (write_unnamed_copy), already on stable storage when durable. Once the file bears its
    // name, its descriptor goes to `closer` rather than being closed here: the thread that
    // takes the names has no time to spare.
    // `file` is the status the worker read of the file once it was created.
    void adopt_unnamed(int fd, const std::string& folder, const struct stat& file, bool durable,
                       std::function<void(int)> closer);

    // Puts the prepared file's data and metadata on stable storage, so that the name it
    // receives never names less than the whole copy after a power cut. Nothing to do in
    // place, where the file is written under its name.
    std::optional<copy_failure> make_durable();
    bool durable() const { return durable_ || way_ == copy_way::in_place; }

    // Reads the prepared copy back from the device and compares it with the source at
    // that path (engine/verify_copy.h); it must be durable first. In place, where the
    // file is written under its name, the check is made when the name is taken, and a
    // copy that differs is removed again. A copy found whole is not read again for the
    // next name.
    std::optional<copy_failure> verify(const std::string& source);
    // The adopted copy was read back already by the thread that put it on stable storage,
    // and `differs` is what that found (nothing: the same bytes as its source): verify()
    // answers with it instead of reading the copy again.
    void read_back_already(std::optional<copy_failure> differs);

    bool prepared() const { return prepared_; }
    // The path of the folder the prepared copy waits in, and its way.
    const std::string& folder() const { return folder_; }
    copy_way way() const { return way_; }

    // Gives the prepared file the plain name inside the folder it was prepared in, which
    // must still be open (in place: creates the file under the name and writes it). After
    // taken, this object holds nothing any more; after name_in_use, the prepared copy
    // waits for another name. A failure leaves the prepared copy for discard().
    // `announce` false: the name was not tested first (the link tests it), so observers are
    // not told that it is about to be taken.
    std::optional<copy_failure> take_name(const target_folder& folder, const std::string& name,
                                          take_result& result, bool announce = true);

    // Removes the temporary file, if any, and closes everything.
    void discard();

private:
    std::optional<copy_failure> open_source(const std::string& source);
    std::optional<copy_failure> write_temporary(const target_folder& folder);
    std::optional<copy_failure> write_data(int to);
    std::optional<copy_failure> take_in_place(const target_folder& folder, const std::string& name,
                                              take_result& result);
    void tell_named(const target_folder& folder, const std::string& name, int file_fd);
    void read_file_info(int file_fd);
    void tell_writing_in_place(const target_folder& folder, const std::string& name);
    int take_with_temporary(const target_folder& folder, const std::string& name);
    void keep_for_signals(const std::string& name);
    void forget_for_signals();
    void close_all();

    const copy_events& events_;
    bool prepared_ = false;
    copy_way way_ = copy_way::unnamed_file;
    unique_fd source_fd_;
    struct stat source_info_ {};
    unique_fd temp_fd_;
    unique_fd folder_fd_; // our own handle on the folder: the failure cleanup needs it after
                          // the search has let go of its own
    std::string folder_;
    std::string temp_name_;    // the hidden name; empty for an unnamed file
    struct stat file_info_ {}; // the file's status, read once it was created
    bool file_info_known_ = false;
    // The file a signal must not leave behind, kept for the handler of whoever installed
    // one (copy_options::cleanup).
    signal_cleanup* cleanup_ = nullptr;
    signal_cleanup* kept_in_ = nullptr;
    signal_cleanup::entry cleanup_entry_;
    bool durable_ = false;
    bool cancelled_ = false; // the data copy was cancelled: the file goes to close_behind
    bool verified_ = false;  // read back; differs_ says what that found
    std::optional<copy_failure> differs_;
    std::string verify_source_;       // in place: the source the copy is compared with
    bool write_behind_ = false;       // the data goes to the disk while it is written
    std::function<void(int)> closer_; // who closes an adopted file
};

// A copy written ahead of its turn by a worker thread, into an unnamed file of the open
// folder: without events or yields, and only on the unnamed way (the hidden-name ways stay
// with the thread of the run, one file at a time, so that a kill leaves at most one hidden
// file).
struct unnamed_copy {
    int fd = -1;              // the unnamed file, data and metadata written
    struct stat source {};    // the source as it was before its data was read
    struct stat file {};      // the unnamed file, once created
    bool acl_refused = false; // the folder took no ACL for it: its group bits were narrowed
};
enum class unnamed_answer {
    made,
    unsupported, // no unnamed files here
    not_regular, // the source is no regular file (any more)
    at_its_turn, // larger than `largest`, or sparse: copied at its turn, with its
                 // progress, its yields and its holes
    failed       // the error says why; nothing is left behind
};
// `write_behind`: the data is started for the disk as soon as it is written, so that the
// flush before the name only waits for it (a durable run's files).
unnamed_answer write_unnamed_copy(const std::string& source, int folder_fd, std::uint64_t largest,
                                  bool write_behind, unnamed_copy& made, std::error_code& error);

} // namespace brimtag
