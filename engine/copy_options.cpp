// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_options.h"

#include "engine/copy_scope.h"
#include "engine/overlap_run.h"
#include "state/mod_brimtag.h"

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
    options.cleanup = nullptr;
    options.descriptors = default_descriptors_in_flight;
    // The innermost scope that says decides.
    take_innermost(&copy_scope_settings::strongest_way, options.strongest_way);
    take_innermost(&copy_scope_settings::durable, options.durable);
    take_innermost(&copy_scope_settings::workers, options.workers);
    take_innermost(&copy_scope_settings::descriptors, options.descriptors);
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (scope->settings().cleanup != nullptr) {
            options.cleanup = scope->settings().cleanup;
            break;
        }
    }
}

} // namespace brimtag
