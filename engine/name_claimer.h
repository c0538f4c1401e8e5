// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the search for a free name (engine/name_search.h) does with a name: the copy takes
// it (engine/copy_name_claimer.h), the preview notes it (engine/run_preview.cpp).

#include "engine/copy_failure.h"
#include "engine/copy_options.h"
#include "engine/target_folder.h"

#include <optional>
#include <string>

namespace brimtag {

// What a claim made of a name.
enum class claim_result {
    claimed,    // done: the search ends with found
    name_in_use // taken after all: counts as taken, the search goes on
};

class name_claimer {
public:
    name_claimer() = default;
    virtual ~name_claimer() = default;
    name_claimer(const name_claimer&) = delete;
    name_claimer& operator=(const name_claimer&) = delete;

    // Whether the claim in that folder tests the name itself: its taking of the name fails
    // on any entry of that name (a dangling symlink too), so the search leaves out the
    // entry test and a refusal counts as taken. Asked once per attempt, before its claim.
    virtual bool tests_names(const target_folder& folder) = 0;

    // Whether the name, about to be tried in that folder, is known to be taken already:
    // the search then counts it as taken without a test or a claim. Only what is proven
    // taken may answer true; asked once per attempt, after tests_names().
    virtual bool known_taken(const target_folder& /*folder*/, const std::string& /*name*/) {
        return false;
    }

    // Claims a name the entry test found free (or left to the claim). The folder is the
    // target folder of that attempt, held open, and the options those the attempt read; a
    // failure ends the search with it.
    virtual std::optional<copy_failure> claim(const target_folder& folder, const std::string& name,
                                              const copy_options& options,
                                              claim_result& result) = 0;
};

} // namespace brimtag
