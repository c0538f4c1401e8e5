#include "engine/copy_engine.h"
#include "engine/name_search.h"

namespace brimtag {
std::optional<std::string> preview_target_name(const std::string& source) {
    std::optional<std::string> found;
    const name_claim claim = [&](const std::string&, const std::string& name,
                                 claim_result& result) {
        found = name;
        result = claim_result::claimed;
        return true;
    };
    try {
        if (search_free_name(source, claim, search_pace::quiet) == search_outcome::found) {
            return found;
        }
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace brimtag
