// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_one_file.h"

#include "engine/copy_engine.h"
#include "engine/copy_events.h"
#include "engine/copy_name_claimer.h"
#include "engine/error_lines.h"
#include "engine/name_search.h"
#include "state/mod_brimtag.h"

namespace brimtag {
namespace {

// One search, the copy claiming each free name; `prepared` is the copy of the entry written
// ahead, if any, until it is taken over.
search_result copy_under_free_name(const search_request& request, const copy_events& events,
                                   copy_way_choice& ways, run_turn& turn, target_folder& folder,
                                   std::optional<prepared_copy>& prepared) {
    copy_name_claimer claimer(request.source, events, ways, turn, prepared);
    return search_free_name(request, folder, claimer);
}

// The copy and its "ERROR can't FileCopy" line; `why` says why it was not copied.
bool copy_one(const search_request& request, const copy_events& events, copy_way_choice& ways,
              run_turn& turn, target_folder& folder, copy_failure& why) {
    std::optional<prepared_copy> prepared = turn.take_prepared();
    search_result result;
    try {
        result = copy_under_free_name(request, events, ways, turn, folder, prepared);
        // Files written ahead held space this copy would have had one by one: with them
        // gone, the copy gets its chance.
        if (result.outcome == search_outcome::failed && no_space_left(result.why.error) &&
            turn.out_of_space()) {
            result = copy_under_free_name(request, events, ways, turn, folder, prepared);
        }
    } catch (...) {
        // out of memory, or a handler run by a yield threw
        result = search_result{search_outcome::failed, failure_of(copy_cause::unexpected)};
    }
    if (prepared) {
        turn.close_prepared(prepared->made.fd); // never taken over: no free name, say
        prepared.reset();
    }
    try {
        // A cancelled copy failed at nobody's fault: its file's own line says enough.
        if (result.outcome == search_outcome::failed && result.why.cause != copy_cause::cancelled) {
            va_var_ErrorList.append(std::string(error_file_copy));
        }
        why = std::move(result.why);
    } catch (...) {
    }
    return result.outcome == search_outcome::found;
}

} // namespace

bool Copy_OneFile(const std::string& source, run_turn& turn) {
    const copy_events events(source, 0, 0);
    copy_way_choice ways; // a copy of its own is a run of its own
    target_folder folder;
    const int lines_before = va_var_ErrorList.upper();
    copy_failure why;
    if (copy_one(search_request{source, search_pace::yielding, false}, events, ways, turn, folder,
                 why)) {
        return true;
    }
    events.file_not_copied(why,
                           va_var_ErrorList.upper() > lines_before ? va_var_ErrorList.upper() : 0);
    return false;
}

bool Copy_OneFile(std::string source) {
    // On its own, a copy is on stable storage with its name when the call returns.
    lone_turn turn(source, current_copy_options().durable);
    return Copy_OneFile(source, turn);
}

bool copy_one_listed_file(const std::string& source, int file_index, int file_count,
                          copy_way_choice& ways, run_turn& turn, target_folder& folder,
                          copy_failure& why) {
    const copy_events events(source, file_index, file_count);
    events.file_started();
    return copy_one(search_request{source, search_pace::yielding, true}, events, ways, turn, folder,
                    why);
}

} // namespace brimtag
