// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_way_choice.h"

#include "engine/hidden_names.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// The probes create fresh names directly in the open folder, so ENOENT can only mean that the
// folder itself was removed.
copy_failure probe_failure(int error) {
    copy_failure why = system_failure(error);
    if (error == ENOENT) {
        why.cause = copy_cause::target_folder_gone;
    }
    return why;
}

// Whether an unnamed file can be made and linked here. Nothing when it can't (or the
// answer is no failure of the folder itself); the failure otherwise.
std::optional<copy_failure> probe_unnamed(int folder_fd, bool& works) {
    works = false;
    unique_fd temp(create_unnamed(folder_fd, 0600));
    if (!temp.is_open()) {
        // ENOENT counts as unsupported too, so a deleted folder is not reported here but by the
        // create_hidden probe that follows.
        return unnamed_unsupported(errno) ? std::nullopt
                                          : std::optional<copy_failure>(probe_failure(errno));
    }
    const std::string name = hidden_temp_name();
    // Any failed link only rules this way out; the file, having no name, vanishes when its
    // descriptor closes.
    if (link_unnamed(temp.get(), folder_fd, name) != 0) {
        // ENOENT both ways: no /proc and no privilege to link by the descriptor alone.
        return std::nullopt;
    }
    ::unlinkat(folder_fd, name.c_str(), 0);
    works = true;
    return std::nullopt;
}

} // namespace

std::optional<copy_failure> probe_copy_way(int folder_fd, copy_way strongest, copy_way& way) {
    if (strongest == copy_way::unnamed_file) {
        bool works = false;
        if (std::optional<copy_failure> failure = probe_unnamed(folder_fd, works)) {
            return failure;
        }
        if (works) {
            way = copy_way::unnamed_file;
            return std::nullopt;
        }
    }
    // Nothing is created for this way, so a folder that takes no files shows up only when the copy
    // itself is made.
    if (strongest == copy_way::in_place) {
        way = copy_way::in_place;
        return std::nullopt;
    }
    std::string first;
    unique_fd probe(create_hidden(folder_fd, 0600, first));
    if (!probe.is_open()) {
        return probe_failure(errno);
    }
    probe.reset();
    const std::string second = hidden_temp_name();
    // Stands as the answer when both the rename and the link below turn out to be unsupported.
    way = copy_way::in_place;
    // The enum runs from strongest to weakest, so a smaller value is a stronger way: unnamed_file
    // and hidden_rename try the rename, hidden_link goes straight to the link.
    if (strongest <= copy_way::hidden_rename) {
        if (rename_hidden(folder_fd, first, second) == 0) {
            ::unlinkat(folder_fd, second.c_str(), 0);
            way = copy_way::hidden_rename;
            return std::nullopt;
        }
        if (!rename_noreplace_unsupported(errno)) {
            // Saved first, because the unlinkat below may overwrite errno.
            const int error = errno;
            ::unlinkat(folder_fd, first.c_str(), 0);
            return probe_failure(error);
        }
    }
    // After a successful link both names exist: the second is removed here, the first by the
    // unlinkat at the end, which also serves the unsupported case.
    if (::linkat(folder_fd, first.c_str(), folder_fd, second.c_str(), 0) == 0) {
        ::unlinkat(folder_fd, second.c_str(), 0);
        way = copy_way::hidden_link;
    } else if (!links_unsupported(errno)) {
        const int error = errno;
        ::unlinkat(folder_fd, first.c_str(), 0);
        return probe_failure(error);
    }
    ::unlinkat(folder_fd, first.c_str(), 0);
    return std::nullopt;
}

// False means either that the folder was not probed yet under this limit or that it takes another
// way.
bool copy_way_choice::known_unnamed(dev_t device, ino_t inode, copy_way strongest) const {
    for (const known_folder& known : known_) {
        if (known.device == device && known.inode == inode && known.strongest == strongest) {
            return known.way == copy_way::unnamed_file;
        }
    }
    return false;
}

std::optional<copy_failure> copy_way_choice::way_for(const target_folder& folder,
                                                     copy_way strongest, const copy_events& events,
                                                     copy_way& way) {
    dev_t device = 0;
    ino_t inode = 0;
    if (!folder.identity(device, inode)) {
        return probe_failure(errno);
    }
    // Matching by device and inode finds the same folder under another path. The limit is part of
    // the key, since a result found under hidden_link says nothing about unnamed files.
    for (const known_folder& known : known_) {
        if (known.device == device && known.inode == inode && known.strongest == strongest) {
            way = known.way;
            return std::nullopt;
        }
    }
    if (std::optional<copy_failure> failure = probe_copy_way(folder.fd(), strongest, way)) {
        return failure;
    }
    // Reached only after a successful probe, so a folder that failed is probed again next time,
    // and the cleanup and the event happen once for each recorded entry.
    known_.push_back({device, inode, strongest, way});
    remove_dead_writers_files(folder.fd());
    events.way_chosen(folder.path(), way);
    return std::nullopt;
}

} // namespace brimtag
