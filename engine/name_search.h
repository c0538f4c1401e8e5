// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search for a free name, shared by Copy_OneFile and the name preview: the checks a
// source must pass, then one attempt per candidate name in odometer order.

#include "engine/copy_failure.h"
#include "engine/copy_options.h"
#include "engine/target_folder.h"

#include <functional>
#include <optional>
#include <string>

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

// What the search does with a name the entry test found free.
enum class claim_result {
    claimed,    // done: the search ends with found
    name_in_use // taken after all: counts as taken, the search goes on
};
// The folder is the target folder of that attempt, held open, and the options those the
// attempt read; a failure ends the search with it.
using name_claim =
    std::function<std::optional<copy_failure>(const target_folder& folder, const std::string& name,
                                              const copy_options& options, claim_result&)>;

// Whether the claim in that folder tests the name itself: its taking of the name fails on
// any entry of that name (a dangling symlink too), so the entry test is left out and a
// refusal counts as taken.
using claim_test = std::function<bool(const target_folder& folder)>;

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
// folder of each attempt is held in `folder`, which must outlive whatever the claim made.
// A folder still held from an earlier search is kept only while its path leads to it.
search_result search_free_name(const search_request& request, target_folder& folder,
                               const name_claim& claim, const claim_test& claims_directly = {});

} // namespace brimtag
