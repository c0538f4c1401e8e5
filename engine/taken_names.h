// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names known to be taken, so that the thread that takes the names need not try each of
// them with a link that is refused. A worker that writes an entry ahead also looks up, in
// the entry's folder, the names the entry's search will try, in order, and notes those it
// finds taken; at the entry's turn a name of that note counts as taken without a link,
// while a watch on the folder proves that nothing there lost a name since the look-up
// began. Every other name is tried as ever: the link that never replaces stays the only
// authority on a free name, and a name freed meanwhile is seen by the watch and tried.
//
// The watch is set up only where the kernel sees every change of the folder (local file
// systems); a folder the watch cannot be set up on has no look-ups at all.

#include "engine/compose_name.h"
#include "engine/hidden_names.h"
#include "engine/target_folder.h"
#include "platform/unique_fd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace brimtag {

// Whatever can free a name in one folder: an entry removed or moved away, the folder
// itself removed, moved or unmounted, or events lost. Each change seen starts a new
// generation; a look-up is good while the generation it began in is still the current one.
// A hidden name of this process's own (engine/hidden_names.h) freed there is no change:
// the way a run finds for the folder makes and removes two, and a search composes such a
// name only for a source named after it (it carries this process's identity and 64 random
// bits).
class names_freed_watch {
public:
    // The watch on the folder of that descriptor; nothing where its file system is not
    // one whose every change the kernel reports here (ext4, xfs, btrfs, tmpfs), or where
    // the watch cannot be set up (the folder cannot be read, limits reached).
    static std::unique_ptr<names_freed_watch> of_folder(int folder_fd);

    // Read by a worker before its look-up begins.
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    // By the thread that takes the names: reads what the watch saw so far (one read that
    // never waits) and answers whether nothing has changed since that generation began.
    bool unchanged_since(std::uint64_t generation);

    explicit names_freed_watch(unique_fd watch);

private:
    bool frees_a_name(const void* event) const;

    unique_fd fd_;
    std::optional<writer_identity> us_; // who this process's hidden names say made them
    std::atomic<std::uint64_t> generation_{0};
};

// How the entries offered together are named, as the options stood when they were
// offered: the counter's names, in the order a search tries them.
struct name_recipe {
    name_options naming;
    std::int32_t figure = 0;
    std::vector<std::string> symbols;
};

// The names of one entry found taken, in the order its search tries them, and the
// generation of the watch when the look-up began.
struct taken_names {
    std::vector<std::string> names;
    std::uint64_t generation = 0;
};

// A worker's look-up in the folder of that descriptor: the names the search of `source`
// tries, in order, up to the first one that is not plainly there (anything but a present
// entry ends it: absent, or no answer).
taken_names look_up_taken_names(const std::string& source, const name_recipe& recipe, int folder_fd,
                                const names_freed_watch& watch);

// The run's use of one entry's look-up at its turn.
class known_taken_names {
public:
    // The look-up made in the folder of that identity, under that watch.
    void hold(taken_names found, std::shared_ptr<names_freed_watch> watch, dev_t device,
              ino_t inode);
    void clear();

    // Whether that name, about to be tried in that folder, is known to be taken: the next
    // name the look-up found, in the folder it was made in, with nothing freed there since
    // it began. The first question drains the watch.
    bool known_taken(const target_folder& folder, const std::string& name);

    // The names answered as known taken, in all.
    std::int64_t skipped() const { return skipped_; }

private:
    taken_names found_;
    std::shared_ptr<names_freed_watch> watch_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::size_t next_ = 0;
    bool checked_ = false;
    bool good_ = false;
    std::int64_t skipped_ = 0;
};

} // namespace brimtag
