#include "engine/copy_one_file.h"

#include "engine/copy_engine.h"
#include "engine/copy_events.h"
#include "engine/error_lines.h"
#include "engine/name_search.h"
#include "engine/safe_copy.h"
#include "state/mod_brimtag.h"

namespace brimtag {
namespace {

search_result copy_under_free_name(const search_request& request, const copy_events& events,
                                   copy_way_choice& ways) {
    // The data is written once, into the first folder a free name turns up in; should that
    // name be taken before the copy can bear it, the same data waits for the next name.
    // The folder is declared first so that it outlives the copy made in it.
    target_folder folder;
    safe_copy copy(events);
    const name_claim claim = [&](const target_folder& at, const std::string& name,
                                 const copy_options& options,
                                 claim_result& result) -> std::optional<copy_failure> {
        copy_way way = copy_way::unnamed_file;
        if (std::optional<copy_failure> failure =
                ways.way_for(at, options.strongest_way, events, way)) {
            return failure;
        }
        if (!copy.prepared() || copy.folder() != at.path() || copy.way() != way) {
            if (std::optional<copy_failure> failure =
                    copy.prepare(request.source, at, options, way)) {
                return failure;
            }
        }
        take_result taken = take_result::name_in_use;
        if (std::optional<copy_failure> failure = copy.take_name(at, name, taken)) {
            return failure;
        }
        result = taken == take_result::taken ? claim_result::claimed : claim_result::name_in_use;
        return std::nullopt;
    };
    return search_free_name(request, folder, claim);
}

bool copy_one(const search_request& request, const copy_events& events, copy_way_choice& ways) {
    search_result result;
    try {
        result = copy_under_free_name(request, events, ways);
    } catch (...) {
        // out of memory, or a handler run by a yield threw
        result = search_result{search_outcome::failed, failure_of(copy_cause::unexpected)};
    }
    try {
        if (result.outcome == search_outcome::failed) {
            va_var_ErrorList.append(std::string(error_file_copy));
        }
        if (result.outcome != search_outcome::found) {
            events.file_not_copied(result.why);
        }
    } catch (...) {
    }
    return result.outcome == search_outcome::found;
}

} // namespace

bool Copy_OneFile(std::string source) {
    const copy_events events(source, 0, 0);
    copy_way_choice ways; // a copy of its own is a run of its own
    return copy_one(search_request{source, search_pace::yielding, false}, events, ways);
}

bool copy_one_listed_file(const std::string& source, int file_index, int file_count,
                          copy_way_choice& ways) {
    const copy_events events(source, file_index, file_count);
    events.file_started();
    return copy_one(search_request{source, search_pace::yielding, true}, events, ways);
}

} // namespace brimtag
