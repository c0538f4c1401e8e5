// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hidden temporary names of copies under way, and the removal of those whose writer
// is provably dead.
//
// A name says who writes it: ".brimtag-<boot id>-<pid namespace>-<pid>-<start>-<random>.part",
// with this machine's boot id, the writer's pid namespace and process id, the process's
// start in clock ticks after boot, and 64 random bits. A writer killed by a signal that
// cannot be caught (kill -9, the OOM killer) leaves its file; the next run into the folder
// removes it once the name proves its writer dead: the same boot of this machine, the same
// pid namespace, and either no such process or a process of that id started at another
// moment (the id was reused). A name from another machine, another boot or a live writer
// is never touched. Where /proc cannot tell who we are, the name carries the random part
// only (".brimtag-<random>.part") and no later run removes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace brimtag {

struct writer_identity {
    std::string boot_id; // 32 small hex digits
    std::uint64_t pid_namespace = 0;
    std::uint64_t pid = 0;
    std::uint64_t start_ticks = 0;

    bool operator==(const writer_identity&) const = default;
};

// This process as its names say it, or nothing where /proc cannot tell.
std::optional<writer_identity> this_writer();

// A new hidden name for this process.
std::string hidden_temp_name();

// The writer a hidden name of ours speaks of; nothing for any other name.
std::optional<writer_identity> writer_of(std::string_view name);

// True only when the writer is certainly gone (see above).
bool writer_is_dead(const writer_identity& writer);

// Removes the hidden temporary files of dead writers from the folder (held open, O_PATH
// is enough); the number removed.
int remove_dead_writers_files(int folder_fd);

} // namespace brimtag
