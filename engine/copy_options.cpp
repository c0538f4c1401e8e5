// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_options.h"

#include "engine/copy_scope.h"
#include "state/mod_brimtag.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace brimtag {
namespace {

// The setting of the innermost scope that has one, into `value`; left as it is when none has.
template <typename T>
void take_innermost(std::optional<T> copy_scope_settings::*setting, T& value) {
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (const std::optional<T>& said = scope->settings().*setting) {
            value = *said;
            return;
        }
    }
}

} // namespace

int default_copy_workers() {
    static const int workers = [] {
        if (const char* text = std::getenv("BRIMTAG_COPY_WORKERS"); text != nullptr) {
            int value = 0;
            const char* end = text + std::strlen(text);
            if (std::from_chars(text, end, value).ptr == end && value >= 0) {
                return std::min(value, 64);
            }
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

copy_options current_copy_options() {
    copy_options options;
    read_copy_options(options);
    return options;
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
    options.strongest_way = copy_way::unnamed_file;
    options.durable = true;
    options.verify = false;
    options.cleanup = nullptr;
    options.stats = nullptr;
    options.descriptors = default_descriptors_in_flight;
    // The innermost scope that says decides.
    take_innermost(&copy_scope_settings::strongest_way, options.strongest_way);
    take_innermost(&copy_scope_settings::durable, options.durable);
    take_innermost(&copy_scope_settings::verify, options.verify);
    take_innermost(&copy_scope_settings::workers, options.workers);
    take_innermost(&copy_scope_settings::descriptors, options.descriptors);
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (scope->settings().cleanup != nullptr) {
            options.cleanup = scope->settings().cleanup;
            break;
        }
    }
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (scope->settings().stats != nullptr) {
            options.stats = scope->settings().stats;
            break;
        }
    }
}

} // namespace brimtag
