// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copy's claim of a free name: the way the attempt's folder takes, the copy written
// there without ever replacing anything (engine/safe_copy.h), or the one a worker wrote
// ahead taken over, then the name given to it.

#include "engine/copy_events.h"
#include "engine/copy_way_choice.h"
#include "engine/name_claimer.h"
#include "engine/prepared_copies.h"
#include "engine/run_turn.h"
#include "engine/safe_copy.h"

#include <optional>
#include <string>

namespace brimtag {

class copy_name_claimer final : public name_claimer {
public:
    // The copy of `source`, its events to `events`; `ways` holds the ways the run found for
    // its folders; `turn` hears of the name and closes the prepared file; `prepared` is the
    // copy of the entry written ahead, if any, emptied once it is taken over. All of them
    // must outlive this object, and so must each folder it claims a name in.
    copy_name_claimer(const std::string& source, const copy_events& events, copy_way_choice& ways,
                      run_turn& turn, std::optional<prepared_copy>& prepared)
        : source_(source), events_(events), ways_(ways), turn_(turn), prepared_(prepared),
          copy_(events) {}

    bool tests_names(const target_folder& folder) override;
    bool known_taken(const target_folder& folder, const std::string& name) override {
        return turn_.known_taken(folder, name);
    }
    std::optional<copy_failure> claim(const target_folder& folder, const std::string& name,
                                      const copy_options& options, claim_result& result) override;

private:
    bool adopt(const target_folder& folder, copy_way strongest);

    const std::string& source_;
    const copy_events& events_;
    copy_way_choice& ways_;
    run_turn& turn_;
    std::optional<prepared_copy>& prepared_;
    safe_copy copy_; // declared after what it reports to, so it goes first
    bool adopted_ = false;
    bool untested_ = false; // the name of this attempt had no entry test
};

} // namespace brimtag
