// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_preview.h"

#include "engine/copy_engine.h"
#include "engine/file_tests.h"
#include "engine/name_search.h"
#include "state/mod_brimtag.h"

#include <unordered_set>

namespace brimtag {
namespace {

// The names earlier files of this preview would take, as "<folder>\0<name>": no name or
// path holds a NUL.
using claimed_names = std::unordered_set<std::string>;

std::string claim_key(const std::string& folder, const std::string& name) {
    std::string key;
    key.reserve(folder.size() + 1 + name.size());
    key += folder;
    key += '\0';
    key += name;
    return key;
}

// The preview's claim: a name is claimed unless an earlier file of the preview claimed it
// in the same folder; nothing is created.
class preview_claimer final : public name_claimer {
public:
    preview_claimer(previewed_file& file, claimed_names& claimed)
        : file_(file), claimed_(claimed) {}

    bool tests_names(const target_folder&) override { return false; }
    std::optional<copy_failure> claim(const target_folder& at, const std::string& name,
                                      const copy_options&, claim_result& result) override {
        const bool fresh = claimed_.insert(claim_key(at.path(), name)).second;
        result = fresh ? claim_result::claimed : claim_result::name_in_use;
        if (fresh) {
            file_.name = name;
            file_.folder = at.path();
        }
        return std::nullopt;
    }

private:
    previewed_file& file_;
    claimed_names& claimed_;
};

// One file's search with the claims of the earlier files counted as taken.
previewed_file preview_one(const std::string& source, bool known_as_file, claimed_names& claimed) {
    previewed_file file;
    file.source = source;
    target_folder folder;
    preview_claimer claimer(file, claimed);
    const search_result found = search_free_name(
        search_request{source, search_pace::quiet, known_as_file}, folder, claimer);
    file.capture_date_missing = found.capture_date_missing;
    if (found.outcome != search_outcome::found) {
        file.name.reset();
        file.why = found.why;
    }
    return file;
}

previewed_file not_a_file(const std::string& source, test_answer answer,
                          const std::error_code& error) {
    previewed_file file;
    file.source = source;
    file.why = failure_of(answer == test_answer::unanswered ? copy_cause::system_error
                          : error                           ? copy_cause::source_vanished
                                                            : copy_cause::source_not_file);
    file.why.error = error;
    return file;
}

} // namespace

run_preview preview_run(const std::vector<std::string>& sources) {
    run_preview preview;
    try {
        claimed_names claimed;
        for (const std::string& source : sources) {
            if (source.empty()) {
                continue;
            }
            // The run's own file test first: a source that is gone or no file is passed
            // over without an error line; one that cannot be tested ends the run.
            std::error_code error;
            const test_answer answer = file_test(source, error);
            if (answer != test_answer::present) {
                preview.files.push_back(not_a_file(source, answer, error));
                if (answer == test_answer::unanswered) {
                    preview.has_errors = preview.ends_early = true;
                    break;
                }
                continue;
            }
            preview.files.push_back(preview_one(source, true, claimed));
            preview.has_errors = preview.has_errors || !preview.files.back().name;
        }
    } catch (...) {
        preview.has_errors = preview.ends_early = true;
    }
    return preview;
}

std::vector<std::string> listed_sources() {
    std::vector<std::string> sources;
    if (va_var_FileList.exists()) {
        for (int index = va_var_FileList.lower(); index <= va_var_FileList.upper(); ++index) {
            if (va_var_FileList.has(index)) {
                sources.push_back(va_var_FileList[index]);
            }
        }
    }
    return sources;
}

previewed_file preview_file(const std::string& source) {
    try {
        claimed_names none;
        return preview_one(source, false, none);
    } catch (...) {
        previewed_file file;
        file.why = failure_of(copy_cause::unexpected);
        return file;
    }
}

std::optional<std::string> preview_target_name(const std::string& source) {
    return preview_file(source).name;
}

} // namespace brimtag
