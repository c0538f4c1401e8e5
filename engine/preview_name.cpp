#include "engine/copy_engine.h"
#include "engine/name_search.h"

namespace brimtag {
std::optional<std::string> preview_target_name(const std::string& source) {
    std::optional<std::string> found;
    target_folder folder;
    const name_claim claim = [&](const target_folder&, const std::string& name,
                                 claim_result& result) {
        found = name;
        result = claim_result::claimed;
        return true;
    };
    try {
        if (search_free_name(search_request{source, search_pace::quiet, false}, folder, claim) ==
            search_outcome::found) {
            return found;
        }
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace brimtag
