// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_one_file.h"

#include "engine/copy_engine.h"
#include "engine/copy_events.h"
#include "engine/error_lines.h"
#include "engine/name_search.h"
#include "engine/safe_copy.h"
#include "state/mod_brimtag.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// Whether the folder of an attempt is the very folder a prepared copy was written in.
bool same_folder(const target_folder& at, const overlap_folder& folder) {
    dev_t device = 0;
    ino_t inode = 0;
    return at.path() == folder.path && at.identity(device, inode) && device == folder.device &&
           inode == folder.inode;
}

// `prepared` is the copy of the entry written ahead, if any, until it is taken over.
search_result copy_under_free_name(const search_request& request, const copy_events& events,
                                   copy_way_choice& ways, run_turn& turn, target_folder& folder,
                                   std::optional<prepared_copy>& prepared) {
    // The data is written once, into the first folder a free name turns up in; should that
    // name be taken before the copy can bear it, the same data waits for the next name.
    // The folder outlives the copy made in it.
    safe_copy copy(events);
    // A copy written ahead is taken over in the folder it was written in, once the run
    // knows that folder to take the unnamed way. It then tries each name by linking at
    // once: the link that never replaces is the entry test.
    bool adopted = false;
    const auto adopt = [&](const target_folder& at, copy_way strongest) {
        if (!prepared || !same_folder(at, *prepared->folder) ||
            !ways.known_unnamed(prepared->folder->device, prepared->folder->inode, strongest)) {
            return false;
        }
        const auto size = static_cast<std::uint64_t>(prepared->made.source.st_size);
        copy.adopt_unnamed(prepared->made.fd, at.path(), prepared->made.created_mode,
                           prepared->made.file, prepared->durable,
                           [&turn](int fd) { turn.close_prepared(fd); });
        if (prepared->made.acl_refused) {
            events.acl_refused(at.path());
        }
        prepared.reset();
        adopted = true;
        events.bytes_done(0, size);
        events.bytes_done(size, size);
        return true;
    };
    bool untested = false; // the name of this attempt had no entry test
    const claim_test claims_directly = [&](const target_folder& at) {
        if (adopted) {
            untested = copy.prepared() && copy.folder() == at.path();
        } else {
            untested = prepared.has_value() && adopt(at, current_copy_options().strongest_way);
        }
        return untested;
    };
    const name_claim claim = [&](const target_folder& at, const std::string& name,
                                 const copy_options& options,
                                 claim_result& result) -> std::optional<copy_failure> {
        copy_way way = copy_way::unnamed_file;
        if (std::optional<copy_failure> failure =
                ways.way_for(at, options.strongest_way, events, way)) {
            return failure;
        }
        if (!copy.prepared() || copy.folder() != at.path() || copy.way() != way) {
            if (!adopt(at, options.strongest_way)) {
                if (std::optional<copy_failure> failure =
                        copy.prepare(request.source, at, options, way)) {
                    return failure;
                }
            }
        }
        // A copy to be read back from the disk must be on it first, also without a
        // durable run.
        if ((options.durable || options.verify) && !copy.durable()) {
            if (std::optional<copy_failure> failure = copy.make_durable()) {
                return failure;
            }
        }
        if (options.verify) {
            if (std::optional<copy_failure> failure = copy.verify(request.source)) {
                return failure;
            }
        }
        take_result taken = take_result::name_in_use;
        if (std::optional<copy_failure> failure = copy.take_name(at, name, taken, !untested)) {
            return failure;
        }
        if (taken == take_result::taken) {
            turn.named(at);
        }
        result = taken == take_result::taken ? claim_result::claimed : claim_result::name_in_use;
        return std::nullopt;
    };
    return search_free_name(request, folder, claim, claims_directly);
}

bool out_of_space(const copy_failure& why) {
    return why.error == std::errc::no_space_on_device || why.error.value() == EDQUOT;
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
        if (result.outcome == search_outcome::failed && out_of_space(result.why) &&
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
