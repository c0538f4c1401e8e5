// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which way the copies of one run take into each target folder. The file system decides,
// not its name: the first time a run meets a folder, it tries the operations of each way
// from the strongest allowed, on small hidden files of its own that it removes at once,
// and keeps the first way that all of them work for. The same run then also removes the
// hidden files that dead writers left in that folder (engine/hidden_names.h) and tells
// the observers which way the folder takes.
//
// The strongest way is also the fastest on every file system measured, so trying from the
// strongest down finds the fastest crash-safe way too. bench/copy_ways.sh, 10,000 files of
// 4 KiB, medians of 9 rounds of the per-round ratio against cp -n, one file at a time and
// with two workers writing ahead:
//
//            unnamed file    hidden, renamed   hidden, linked
//   ext4     1.01   0.78     1.37   1.41       1.52   1.28     (journaled, mkfs defaults)
//   xfs      1.07   1.56     1.27   1.47       1.52   1.49
//   btrfs    1.05   0.96     1.39   1.43       1.60   1.39
//   tmpfs    0.79   0.58     0.85   0.70       0.93   0.80
//
// With the flush before the names (against cp -n and sync -f) the order is the same, except
// on xfs, where the three ways come out even (1.02, 1.02 and 1.13 one at a time).
// The hidden-name ways write one file at a time, so that a kill leaves at most one hidden
// file; an unnamed file leaves nothing. That is what makes the unnamed file the fastest on
// xfs too: written ahead by writers of their own and closed off the naming thread, hidden
// names renamed beat it there (bench/name_floor.sh's pipelines, two runs of 9 rounds: 1.00
// and 1.03 against 1.02 and 1.12 x cp -n, and 1.07 and 1.14 against 1.25 and 1.30 x cp -n
// and sync -f with the flush). On xfs every unnamed file enters its allocation group's list
// of unlinked inodes when made and leaves it when linked, and a second writer of unnamed
// files lost in every measurement. Renames written ahead would leave a kill with a hidden
// file for every copy in flight (up to 4096), so the run keeps the unnamed file.

#include "engine/copy_events.h"
#include "engine/copy_failure.h"
#include "engine/copy_way.h"
#include "engine/target_folder.h"

#include <optional>
#include <sys/types.h>
#include <vector>

namespace brimtag {

class copy_way_choice {
public:
    // The way for the open folder, not stronger than `strongest`; a failure when the folder
    // takes no file at all (read-only, no space, no permission).
    std::optional<copy_failure> way_for(const target_folder& folder, copy_way strongest,
                                        const copy_events& events, copy_way& way);

    // Whether the run already found the folder of that identity to take the unnamed way,
    // not stronger than `strongest`; nothing is tried.
    bool known_unnamed(dev_t device, ino_t inode, copy_way strongest) const;

private:
    struct known_folder {
        dev_t device;
        ino_t inode;
        copy_way strongest;
        copy_way way;
    };
    std::vector<known_folder> known_;
};

// The strongest way not stronger than `strongest` that the folder's file system answers
// to, found by trying; errno's cause when nothing can be created there.
std::optional<copy_failure> probe_copy_way(int folder_fd, copy_way strongest, copy_way& way);

} // namespace brimtag
