// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/taken_names.h"

#include "engine/name_counter.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace brimtag {
namespace {

// File systems whose every change reaches the watch: local ones, changed through this
// kernel alone. A network or FUSE file system changes behind its back, and an overlay's
// lower layers are not watched through it.
bool watch_sees_everything(int folder_fd) {
    struct statfs info {};
    if (::fstatfs(folder_fd, &info) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// The events that can free a name; a lost event (an overflow) is reported whatever the
// mask, and so is the watch's end.
constexpr std::uint32_t freeing_events =
    IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

void no_step() {}

} // namespace

std::unique_ptr<names_freed_watch> names_freed_watch::of_folder(int folder_fd) {
    if (folder_fd < 0 || !watch_sees_everything(folder_fd)) {
        return nullptr;
    }
    unique_fd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!watch.is_open()) {
        return nullptr;
    }
    // The very folder held, whatever its path leads to now.
    const std::string held = "/proc/self/fd/" + std::to_string(folder_fd);
    if (::inotify_add_watch(watch.get(), held.c_str(), freeing_events | IN_ONLYDIR) < 0) {
        return nullptr;
    }
    return std::make_unique<names_freed_watch>(std::move(watch));
}

names_freed_watch::names_freed_watch(unique_fd watch) : fd_(std::move(watch)), us_(this_writer()) {}

bool names_freed_watch::frees_a_name(const void* event) const {
    const auto* seen = static_cast<const inotify_event*>(event);
    if ((seen->mask & (IN_DELETE | IN_MOVED_FROM)) == 0 || seen->len == 0 || !us_) {
        return true; // the folder itself, lost events, the watch's end
    }
    const std::optional<writer_identity> writer = writer_of(seen->name);
    return !writer || *writer != *us_;
}

bool names_freed_watch::unchanged_since(std::uint64_t generation) {
    // Everything the watch holds is read, up to "nothing yet": the events that free no name
    // (this process's own hidden names) can fill more than one read, and one that frees a
    // name may come after them. A read that fails for another reason counts as a change.
    alignas(inotify_event) std::array<char, 4096> events{};
    bool changed = false;
    while (!changed) {
        const ssize_t got = ::read(fd_.get(), events.data(), events.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            changed = got < 0 && errno != EAGAIN;
            break;
        }
        for (ssize_t at = 0; at < got && !changed;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            changed = frees_a_name(event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (changed) {
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    return generation_.load(std::memory_order_acquire) == generation;
}

taken_names look_up_taken_names(const std::string& source, const name_recipe& recipe, int folder_fd,
                                const names_freed_watch& watch) {
    taken_names found;
    if (recipe.naming.type == add_text_type::date_time) {
        return found; // one name only, tried at its turn
    }
    // Read before the first look-up: whatever frees a name from here on makes a later
    // generation.
    found.generation = watch.generation();
    const name_parts parts = split_name_parts_quietly(source);
    name_counter counter(recipe.figure, recipe.symbols);
    for (std::int64_t tried = 0; tried <= counter.search_limit(); ++tried) {
        const std::optional<std::string> text = counter.text();
        if (!text) {
            break;
        }
        std::string name = compose_name(parts, recipe.naming, *text);
        struct stat info {};
        if (!is_plain_name(name) ||
            ::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            break;
        }
        found.names.push_back(std::move(name));
        if (!counter.advance(&no_step)) {
            break;
        }
    }
    return found;
}

void known_taken_names::hold(taken_names found, std::shared_ptr<names_freed_watch> watch,
                             dev_t device, ino_t inode) {
    found_ = std::move(found);
    watch_ = std::move(watch);
    device_ = device;
    inode_ = inode;
    next_ = 0;
    checked_ = false;
    good_ = false;
}

void known_taken_names::clear() {
    found_.names.clear();
    watch_.reset();
    next_ = 0;
}

bool known_taken_names::known_taken(const target_folder& folder, const std::string& name) {
    if (next_ >= found_.names.size() || !watch_) {
        return false;
    }
    if (!checked_) {
        checked_ = true;
        good_ = watch_->unchanged_since(found_.generation);
    }
    dev_t device = 0;
    ino_t inode = 0;
    if (!good_ || found_.names[next_] != name || !folder.identity(device, inode) ||
        device != device_ || inode != inode_) {
        return false;
    }
    ++next_;
    ++skipped_;
    return true;
}

} // namespace brimtag
