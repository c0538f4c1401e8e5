/*
 * Runs the free-name search with a claim that accepts whatever name it is offered and creates
 * nothing, so the name comes back without a copy.
 */
#include "engine/copy_engine.h"
#include "engine/name_search.h"

namespace brimtag {
std::optional<std::string> preview_target_name(const std::string& source) {
    std::optional<std::string> found;
    target_folder folder;
    const name_claim claim = [&](const target_folder&, const std::string& name, const copy_options&,
                                 claim_result& result) -> std::optional<copy_failure> {
        found = name;
        result = claim_result::claimed;
        return std::nullopt;
    };
    try {
        // The outcome decides, not `found` alone: the claim may have stored a name before the
        // search failed.
        if (search_free_name(search_request{source, search_pace::quiet, false}, folder, claim)
                .outcome == search_outcome::found) {
            return found;
        }
    } catch (...) {
    }
    // An exception gives the same empty answer as a failed search.
    return std::nullopt;
}

} // namespace brimtag
