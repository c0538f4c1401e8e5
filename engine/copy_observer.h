// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the copy engine tells its caller what happens: one observer, installed for a scope
// (engine/copy_scope.h). Every member has an empty default, so an observer overrides only
// what it shows. The engine calls them on the thread that runs the copy, from inside
// Copy_OneFile and Copy_FileList; an observer may let window events run, as a yield does.

#include "engine/copy_failure.h"
#include "engine/copy_way.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace brimtag {

// Which list entry of how many is being copied, and how many bytes of it are done. A
// Copy_OneFile outside a run says entry 0 of 0. The source text is valid only during the
// call that receives it.
struct copy_progress {
    int file_index = 0;
    int file_count = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;
    std::string_view source;
};

// A copy that has just received its name, with what the engine holds of it at that moment:
// the target folder open as folder_fd, that folder's device and inode, and the status of
// the file the name now leads to, read from the file once it was created: its device,
// inode and type hold, its size, bits and times were still to come (null where the engine
// holds no status of it). file_fd is the copy itself, still open, where the engine holds it
// (-1 otherwise): unlike the name, it cannot lead to another file by now. Valid only during
// the call that receives it.
struct named_copy {
    std::string_view source;
    const std::string& folder;
    int folder_fd = -1;
    dev_t folder_device = 0;
    ino_t folder_inode = 0;
    const std::string& name;
    const struct stat* file = nullptr;
    int file_fd = -1;
};

class copy_observer {
public:
    virtual ~copy_observer() = default;

    // A run met this target folder for the first time, and its copies there take this way
    // (engine/copy_way.h). copy_way::in_place is the one to tell the user about: there a
    // kill -9 or a power cut during a copy leaves a partial file under its composed name.
    virtual void way_chosen(const std::string& /*folder*/, copy_way /*way*/) {}

    // Copy_FileList is about to copy this entry of its list (bytes_done is 0).
    virtual void file_started(const copy_progress& /*file*/) {}

    // The data of the file moved on: when it starts, after every piece of copy_chunk_size
    // bytes (engine/copy_data.h) and when it is complete.
    virtual void bytes_done(const copy_progress& /*progress*/) {}

    // The copy's data is complete and it is about to take this free name of the folder;
    // something else may still take the name first, and the copy then goes on to the
    // next name. Not told for a copy written ahead by a worker, which tries each name by
    // linking at once (the link that never replaces tests the name itself).
    virtual void taking_name(const std::string& /*folder*/, const std::string& /*name*/) {}

    // The copy of the source now bears the name.
    virtual void name_taken(std::string_view /*source*/, const std::string& /*folder*/,
                            const std::string& /*name*/) {}
    // A copy of the in-place way (copy_way::in_place) was just created under this name and
    // holds no byte yet; until copy_named tells of it, a kill -9 or a power cut leaves it
    // partial under that name.
    virtual void writing_in_place(const named_copy& /*copy*/) {}
    // The same moment, with the folder and the file as the engine holds them, for an
    // observer that would otherwise have to look them up again; by default, name_taken.
    virtual void copy_named(const named_copy& copy) {
        name_taken(copy.source, copy.folder, copy.name);
    }

    // A durable run could not put the names it gave in this folder on stable storage: the
    // copies are whole, but after a power cut some of their names may be missing. `error`
    // is the system's answer.
    virtual void folder_not_synced(const std::string& /*folder*/,
                                   const std::error_code& /*error*/) {}

    // This folder's file system took no ACL for a copy whose source has one: the copy's
    // group bits were narrowed to what the ACL grants the owning group instead
    // (engine/copy_permissions.h). Told for every such copy; a listener says it once.
    virtual void acl_refused(const std::string& /*folder*/) {}

    // The source was not copied, for this reason. The file's error lines are written
    // before this call; error_line is the index in va_var_ErrorList of the last of them:
    // in a run, its "can't Copy [" line (an "ERROR can't FileCopy" line of the same file
    // stands right before it); for a Copy_OneFile outside a run, its "ERROR can't FileCopy"
    // line. 0 when the file has no line of its own (a run passes over a source that is
    // gone, or the run itself failed).
    virtual void file_not_copied(std::string_view /*source*/, const copy_failure& /*why*/,
                                 int /*error_line*/) {}
};

} // namespace brimtag
