// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/entry_removal.h"

#include "engine/copy_way.h"
#include "platform/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

using outcome = entry_removal::outcome;

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name nobody else uses: this process's id and a count, tried until one is free.
std::string next_private_name() {
    static std::atomic<unsigned long> count{0};
    return ".brimtag-undo-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

entry_removal failed(int error) {
    return entry_removal{error == ENOENT ? outcome::gone : outcome::unanswered, error, {}};
}

// Where the file system cannot rename without replacing (FUSE FAT and exFAT), the name is
// looked at once more and removed at once: a racer has only the moment between the two.
entry_removal remove_by_name(int folder_fd, const std::string& name, const struct stat& pinned) {
    struct stat there {};
    if (::fstatat(folder_fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        return failed(errno);
    }
    if (!same_inode(there, pinned)) {
        return entry_removal{outcome::changed, 0, {}};
    }
    if (::unlinkat(folder_fd, name.c_str(), 0) != 0) {
        return failed(errno);
    }
    return entry_removal{outcome::removed, 0, {}};
}

// What was moved to the private name is not the pinned file: back under its own name,
// never replacing what took that name meanwhile.
entry_removal put_back(int folder_fd, const std::string& moved, const std::string& name,
                       outcome when_back, int error) {
    if (::renameat2(folder_fd, moved.c_str(), folder_fd, name.c_str(), RENAME_NOREPLACE) == 0) {
        return entry_removal{when_back, error, {}};
    }
    return entry_removal{outcome::displaced, errno, moved};
}

} // namespace

entry_removal remove_entry_if_same(int folder_fd, const journal_entry& entry) {
    const char* name = entry.name.c_str();
    // O_PATH|O_NOFOLLOW pins whatever bears the name, a symlink or a fifo too, without
    // opening it for reading.
    const unique_fd pin(::openat(folder_fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!pin.is_open()) {
        return failed(errno);
    }
    file_identity now;
    mode_t mode = 0;
    struct stat pinned {};
    if (!read_identity(pin.get(), "", now, mode) || ::fstat(pin.get(), &pinned) != 0) {
        return failed(errno);
    }
    const bool same =
        entry.partial ? is_same_inode(entry.identity, now) : is_same_file(entry.identity, now);
    if (!S_ISREG(mode) || !same) {
        return entry_removal{outcome::changed, 0, {}};
    }
    std::string moved;
    for (int attempt = 0;; ++attempt) {
        moved = next_private_name();
        if (::renameat2(folder_fd, name, folder_fd, moved.c_str(), RENAME_NOREPLACE) == 0) {
            break;
        }
        const int error = errno;
        if (rename_noreplace_unsupported(error)) {
            return remove_by_name(folder_fd, entry.name, pinned);
        }
        if (error != EEXIST || attempt == 100) {
            return failed(error);
        }
    }
    struct stat there {};
    if (::fstatat(folder_fd, moved.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        // Our private name is gone again: whatever it held was not left under it by us.
        return failed(errno);
    }
    if (!same_inode(there, pinned)) {
        return put_back(folder_fd, moved, entry.name, outcome::changed, 0);
    }
    if (::unlinkat(folder_fd, moved.c_str(), 0) != 0) {
        return put_back(folder_fd, moved, entry.name, outcome::unanswered, errno);
    }
    return entry_removal{outcome::removed, 0, {}};
}

} // namespace brimtag
