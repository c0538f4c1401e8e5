#include "engine/copy_one_file.h"

#include "engine/copy_engine.h"
#include "engine/error_lines.h"
#include "engine/name_search.h"
#include "engine/safe_copy.h"
#include "state/mod_brimtag.h"

namespace brimtag {
namespace {

search_outcome copy_under_free_name(const search_request& request) {
    // The data is written once, into the first folder a free name turns up in; should that
    // name be taken before the copy can bear it, the same data waits for the next name.
    // The folder is declared first so that it outlives the copy made in it.
    target_folder folder;
    safe_copy copy;
    const name_claim claim = [&](const target_folder& at, const std::string& name,
                                 claim_result& result) {
        if (!copy.prepared() || copy.folder() != at.path()) {
            if (copy.prepare(request.source, at)) {
                return false;
            }
        }
        take_result taken = take_result::name_in_use;
        if (copy.take_name(at, name, taken)) {
            return false;
        }
        result = taken == take_result::taken ? claim_result::claimed : claim_result::name_in_use;
        return true;
    };
    return search_free_name(request, folder, claim);
}

bool copy_one(const search_request& request) {
    search_outcome outcome = search_outcome::failed;
    try {
        outcome = copy_under_free_name(request);
    } catch (...) {
        outcome = search_outcome::failed; // out of memory, or a handler run by a yield threw
    }
    if (outcome == search_outcome::failed) {
        try {
            va_var_ErrorList.append(std::string(error_file_copy));
        } catch (...) {
        }
    }
    return outcome == search_outcome::found;
}

} // namespace

bool Copy_OneFile(std::string source) {
    return copy_one(search_request{source, search_pace::yielding, false});
}

bool copy_one_listed_file(const std::string& source) {
    return copy_one(search_request{source, search_pace::yielding, true});
}

} // namespace brimtag
