// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search for a free name, shared by Copy_OneFile and the name preview: the checks a
// source must pass, then one attempt per candidate name in odometer order.

#include "engine/copy_failure.h"
#include "engine/name_claimer.h"
#include "engine/target_folder.h"

#include <optional>
#include <string>
#include <vector>

namespace brimtag {

enum class search_outcome {
    not_met, // a check failed: the file is not copied, no line of its own
    found,   // the claim took a name
    no_name, // every name within the limit (or the one date-time name) is taken
    failed   // something failed instead of answering, or a name cannot be made
};

struct search_result {
    search_outcome outcome = search_outcome::failed;
    copy_failure why; // why the source was not copied, unless found
    // The date-time text was to show when the photo was taken, and the file carries no
    // capture date: its change time was used.
    bool capture_date_missing = false;
};

// How the search lets window events run.
enum class search_pace {
    yielding, // as a copy does: yield between its steps
    quiet     // as the preview does inside a handler: no other handler runs meanwhile
};

struct search_request {
    const std::string& source;
    search_pace pace = search_pace::yielding;
    // The caller has just found the source to be a file, with nothing run in between, so
    // the same test need not be made again.
    bool source_known_as_file = false;
};

// The source checks, then the search. Program state is read afresh at every attempt; the
// folder of each attempt is held in `folder`, which must outlive whatever the claimer made.
// A folder still held from an earlier search is kept only while its path leads to it.
search_result search_free_name(const search_request& request, target_folder& folder,
                               name_claimer& claimer);

// The counter's symbols t(1) .. t(count) for the type, as the program state holds them:
// the letter tables for capitals and small letters, the ten digits otherwise; step() after
// each. Nothing when a letter table is missing an element.
std::optional<std::vector<std::string>> counter_symbols(add_text_type type, void (*step)());

} // namespace brimtag
