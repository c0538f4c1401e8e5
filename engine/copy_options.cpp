#include "engine/copy_options.h"

#include "engine/copy_scope.h"
#include "engine/overlap_run.h"
#include "state/mod_brimtag.h"

namespace brimtag {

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
    bool way_set = false;
    bool durable_set = false;
    bool workers_set = false;
    bool descriptors_set = false;
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        const copy_scope_settings& settings = scope->settings();
        if (!way_set && settings.strongest_way) {
            options.strongest_way = *settings.strongest_way;
            way_set = true;
        }
        if (!durable_set && settings.durable) {
            options.durable = *settings.durable;
            durable_set = true;
        }
        if (!workers_set && settings.workers) {
            options.workers = *settings.workers;
            workers_set = true;
        }
        if (!descriptors_set && settings.descriptors) {
            options.descriptors = *settings.descriptors;
            descriptors_set = true;
        }
        if (options.cleanup == nullptr) {
            options.cleanup = settings.cleanup;
        }
    }
}

} // namespace brimtag
