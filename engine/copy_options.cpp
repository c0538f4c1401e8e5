// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_options.h"

#include "engine/copy_scope.h"
#include "state/mod_brimtag.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <thread>

namespace brimtag {
namespace {

// The setting of the innermost scope that has one, into `value`; left as it is (and false)
// when none has.
template <typename T>
bool take_innermost(std::optional<T> copy_scope_settings::*setting, T& value) {
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (const std::optional<T>& said = scope->settings().*setting) {
            value = *said;
            return true;
        }
    }
    return false;
}

// The setting into `value` unless an inner scope gave it already (`taken`).
template <typename T> void take_first(const std::optional<T>& setting, T& value, bool& taken) {
    if (!taken && setting) {
        value = *setting;
        taken = true;
    }
}

std::optional<int> workers_from_environment() {
    static const std::optional<int> workers = []() -> std::optional<int> {
        if (const char* text = std::getenv("BRIMTAG_COPY_WORKERS"); text != nullptr) {
            int value = 0;
            const char* end = text + std::strlen(text);
            if (std::from_chars(text, end, value).ptr == end && value >= 0) {
                return std::min(value, 64);
            }
        }
        return std::nullopt;
    }();
    return workers;
}

} // namespace

int default_copy_workers() {
    static const int workers = [] {
        if (const std::optional<int> said = workers_from_environment()) {
            return *said;
        }
        // The names are taken by one thread whatever the count: two workers keep it busy,
        // and more only contend with it and each other for the target folder's locks.
        // Measured on ext4 with 10,000 files of 4 KiB: 2 workers no slower than 4 (0.81 and
        // 0.84 x cp -n without the flush, 0.96 and 0.95 x cp -n and sync with it), with
        // half the threads.
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores - 1, 0, 2);
    }();
    return workers;
}

int copy_workers_for(const std::string& folder, int workers, bool durable) {
    // Measured with 10,000 files of 4 KiB on loop images of each (mkfs defaults), rotated
    // with cp -n (then sync -f for a durable run), medians of 9 rounds or more of the
    // per-round ratio. Without the flush: xfs 1.55, 1.32 and 2.65 x with 0, 1 and 2
    // workers, btrfs 1.58, 1.63 and 2.67 x, while ext4 (1.46, 0.86, 0.86) and tmpfs (1.49,
    // 1.09, 0.99) lose nothing by the second. With it, xfs 1.74, 2.19 and 2.48 x with 1, 2
    // and 3, btrfs 2.53, 3.20 and 3.43 x; ext4 1.05, 0.99 and 0.91 x with 2, 3 and 4, its
    // workers also starting each file's writeback, and tmpfs 1.00 and 1.04 x with 2 and 3.
    // One worker still groups a durable run's flushes. With a durable batch's 4096 copies in
    // flight, xfs still lost by a second worker (1.62 and 2.05 x with 1 and 2), and btrfs
    // gained nothing clear (1.59 and 1.49 x in one set of rounds, 1.41 and 1.59 x in the next).
    struct statfs info {};
    if (workers <= 0 || folder.empty() || ::statfs(folder.c_str(), &info) != 0) {
        return workers;
    }
    const auto type = static_cast<unsigned long>(info.f_type);
    if (type == XFS_SUPER_MAGIC || type == BTRFS_SUPER_MAGIC) {
        return 1;
    }
    if (type == EXT4_SUPER_MAGIC && durable) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::max(workers, std::min(cores - 1, 4));
    }
    return workers;
}

copy_options current_copy_options() {
    copy_options options;
    read_copy_options(options);
    return options;
}

copy_way current_strongest_way() {
    copy_way way = copy_way::unnamed_file;
    take_innermost(&copy_scope_settings::strongest_way, way);
    return way;
}

void read_copy_options(copy_options& options) {
    options.target_folder = va_str_Path_To;
    options.source_folder = va_str_Path_From;
    options.naming.use_front = va_bln_Use_Front;
    options.naming.front = va_str_AddText_Front;
    options.naming.use_rear = va_bln_Use_Rear;
    options.naming.rear = va_str_AddText_Rear;
    options.naming.type = va_num_AddText_Type;
    options.naming.date_time = va_str_DateTimeStrings;
    options.naming.bad_chars = va_str_BadChars;
    options.figure = va_num_AddText_Figure;
    options.workers = default_copy_workers();
    options.workers_by_default = !workers_from_environment().has_value();
    options.strongest_way = copy_way::unnamed_file;
    options.durable = true;
    options.verify = false;
    options.cleanup = nullptr;
    options.stats = nullptr;
    options.descriptors = default_descriptors_in_flight;
    // The innermost scope that says decides, each setting on its own: one walk outwards
    // takes each setting from the first scope that has it.
    bool way_said = false;
    bool durable_said = false;
    bool verify_said = false;
    bool workers_said = false;
    bool descriptors_said = false;
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        const copy_scope_settings& said = scope->settings();
        take_first(said.strongest_way, options.strongest_way, way_said);
        take_first(said.durable, options.durable, durable_said);
        take_first(said.verify, options.verify, verify_said);
        take_first(said.workers, options.workers, workers_said);
        take_first(said.descriptors, options.descriptors, descriptors_said);
        if (options.cleanup == nullptr) {
            options.cleanup = said.cleanup;
        }
        if (options.stats == nullptr) {
            options.stats = said.stats;
        }
    }
    if (workers_said) {
        options.workers_by_default = false;
    }
}

} // namespace brimtag
