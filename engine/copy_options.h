// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What one copy attempt needs. Copy_OneFile and Copy_FileList fill it afresh at every
// attempt from the program state and the copy scopes installed (engine/copy_scope.h): a
// handler that runs during a yield may change the naming options or the target folder
// between two attempts of one file, and the next attempt must follow.

#include "engine/compose_name.h"
#include "engine/copy_way.h"
#include "engine/overlap_stats.h"

#include <cstdint>
#include <string>

namespace brimtag {

class signal_cleanup;

inline constexpr int default_descriptors_in_flight = 256;

struct copy_options {
    // The folder the copy goes into (va_str_Path_To). Empty: nothing is copied.
    std::string target_folder;
    // The folder the sources are taken from (va_str_Path_From). When not empty it must be
    // a folder, or nothing is copied.
    std::string source_folder;
    // The switches and texts a composed name is made of: front and rear texts, the kind
    // of inserted text (a counter, or the date-time text), the characters the date-time
    // text may not hold.
    name_options naming;
    // The counter's number of positions (va_num_AddText_Figure); 0 or less counts as 1.
    std::int32_t figure = 0;
    // The strongest way a copy may use (engine/copy_way.h); a weaker one where the target
    // file system has not this one. Set by a copy scope (tests and the forced builds start
    // lower so that every way runs on any disk); the strongest by default.
    copy_way strongest_way = copy_way::unnamed_file;
    // The copy's data and metadata reach stable storage before it receives its name, and
    // a run syncs its target folders at the end, so that after a power cut every composed
    // name is either absent or names a whole copy. Off only for a batch run that asks so.
    bool durable = true;
    // Each copy, once on stable storage and before it receives its name, is read back from
    // the device and compared with its source read again; one that differs gets no name
    // and fails (copy_cause::copy_differs). A verified copy is flushed first even where
    // `durable` is off.
    bool verify = false;
    // The worker threads a run may write later files ahead with (engine/overlap_run.h);
    // 0 copies every file at its turn, one by one.
    int workers = 0;
    // Whether `workers` is the machine's default, set neither by BRIMTAG_COPY_WORKERS nor by
    // a scope: a run then takes no more than its target's file system does best with
    // (copy_workers_for).
    bool workers_by_default = false;
    // The most descriptors a run may keep in flight, never more than a quarter of the
    // process's limit. The window keeps below 1024, the reach of select(), which its
    // libraries may still use; a batch, which raises its own limit, may hold more.
    int descriptors = default_descriptors_in_flight;
    // Where a copy keeps the name of a temporary file that a signal must not leave behind:
    // the record of whoever installed the signal handler, handed over by a copy scope.
    // nullptr: no handler will look.
    signal_cleanup* cleanup = nullptr;
    // Where a run leaves its figures when it ends, handed over by a copy scope; nullptr:
    // nobody reads them.
    overlap_stats* stats = nullptr;
};

// The worker count of the machine, or BRIMTAG_COPY_WORKERS when set (0: one by one): the
// workers copy_options starts with.
int default_copy_workers();

// The default count `workers` made what the file system of the folder at that path does
// best with: one on xfs and btrfs, where a second worker's unnamed files cost more in the
// file system's own locks than they save the thread that names them; up to four on ext4
// for a durable run, whose workers also start each file's way to the disk; `workers` on
// every other (and where the folder cannot be asked).
int copy_workers_for(const std::string& folder, int workers, bool durable);

// The options of an attempt starting now.
copy_options current_copy_options();
// The same into an existing object, whose texts keep their room: a search that reads the
// options at every attempt then allocates nothing.
void read_copy_options(copy_options& options);
// The strongest way of an attempt starting now (copy_options::strongest_way) alone.
copy_way current_strongest_way();

} // namespace brimtag
