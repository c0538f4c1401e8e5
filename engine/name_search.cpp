// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/name_search.h"

#include "engine/compose_name.h"
#include "engine/copy_engine.h"
#include "engine/file_stamp.h"
#include "engine/file_tests.h"
#include "engine/name_counter.h"
#include "platform/errno_sets.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace brimtag {
namespace {

search_result met() {
    return {search_outcome::found, {}};
}

search_result not_met(copy_cause cause, const std::error_code& error = {}) {
    copy_failure why = failure_of(cause);
    why.error = error;
    return {search_outcome::not_met, std::move(why)};
}

search_result failed(copy_failure why) {
    return {search_outcome::failed, std::move(why)};
}

search_result failed_test(const std::error_code& error) {
    copy_failure why = failure_of(copy_cause::system_error);
    why.error = error;
    return failed(std::move(why));
}

// An absent file: gone when the system said nothing is there, no file when it found
// something else.
copy_cause absent_file_cause(const std::error_code& error) {
    return error ? copy_cause::source_vanished : copy_cause::source_not_file;
}

// The checks a source must pass before any name is tried; found means they all hold. The
// target folder's test opens it, or finds the folder held still at its path.
search_result check_source(const search_request& request, const copy_options& options,
                           target_folder& folder) {
    if (request.source.empty() || options.target_folder.empty()) {
        return not_met(copy_cause::nothing_to_copy);
    }
    std::error_code error;
    if (!request.source_known_as_file) {
        const test_answer file = file_test(request.source, error);
        if (file == test_answer::unanswered) {
            return failed_test(error);
        }
        if (file == test_answer::absent) {
            return not_met(absent_file_cause(error), error);
        }
    }
    if (!options.source_folder.empty()) {
        const test_answer from = folder_test(options.source_folder, error);
        if (from == test_answer::unanswered) {
            return failed_test(error);
        }
        if (from == test_answer::absent) {
            return not_met(copy_cause::source_folder_gone, error);
        }
    }
    const test_answer to = folder.reopen(options.target_folder, error);
    if (to == test_answer::unanswered) {
        return failed_test(error);
    }
    if (to == test_answer::absent) {
        return not_met(copy_cause::target_folder_gone, error);
    }
    return met();
}

// Why a composed name is not one plain name of the folder.
copy_failure not_plain(const name_options& options, const std::string& name) {
    copy_failure why;
    if (options.use_front && options.front.find('/') != std::string::npos) {
        why.cause = copy_cause::front_text_holds_slash;
    } else if (options.use_rear && options.rear.find('/') != std::string::npos) {
        why.cause = copy_cause::rear_text_holds_slash;
    } else {
        why.cause = copy_cause::name_not_plain;
        if (name.size() > longest_name) {
            why.error = std::make_error_code(std::errc::filename_too_long);
        }
    }
    why.first_name = name;
    return why;
}

// One attempt's name, or why it cannot be made: the counter cannot give one, or the result
// is not a plain name of the folder (a "/" in a front text, "..", too long).
std::optional<std::string> attempt_name(const name_parts& parts, const name_options& options,
                                        const name_counter& counter, void (*step)(),
                                        copy_failure& why) {
    std::string counter_text;
    if (options.type != add_text_type::date_time) {
        std::optional<std::string> text = counter.text();
        if (!text) {
            why = failure_of(copy_cause::counter_unusable);
            return std::nullopt;
        }
        counter_text = std::move(*text);
        for (std::int32_t i = 0; i < counter.figure(); ++i) {
            step(); // after each position of the counter
        }
    }
    std::string name = compose_name(parts, options, counter_text);
    if (!is_plain_name(name)) {
        why = not_plain(options, name);
        return std::nullopt;
    }
    return name;
}

// The attempt's folder, held open in `folder`: a failure unless it is there. One emptied
// by a handler in the meantime would put the copy at the root of the file system; one
// that is gone is a failure.
std::optional<copy_failure> open_attempt_folder(const copy_options& options,
                                                target_folder& folder) {
    if (options.target_folder.empty()) {
        return failure_of(copy_cause::nothing_to_copy);
    }
    std::error_code error;
    const test_answer answer = folder.open(options.target_folder, error);
    if (answer == test_answer::present) {
        return std::nullopt;
    }
    copy_failure why = failure_of(answer == test_answer::absent ? copy_cause::target_folder_gone
                                                                : copy_cause::system_error);
    why.error = error;
    return why;
}

copy_failure entry_test_failure(const std::error_code& error, const std::string& name) {
    copy_failure why = failure_of(name_refused(error.value()) ? copy_cause::name_refused
                                                              : copy_cause::system_error);
    why.error = error;
    why.first_name = name;
    return why;
}

copy_failure names_taken(std::string first, std::string last) {
    copy_failure why = failure_of(copy_cause::names_taken);
    why.first_name = std::move(first);
    why.last_name = std::move(last);
    return why;
}

void no_step() {}

// The source's own moment, read once per search, at the first attempt that asks for it.
struct own_moment {
    std::optional<file_moment> moment;
    stamp_source read_for = stamp_source::start;
};

// Where the stamp comes from each file, the date-time text of the attempt is the file's
// moment in the date format of that attempt.
std::optional<copy_failure> put_own_stamp(const std::string& source, name_options& naming,
                                          own_moment& own) {
    if (naming.type != add_text_type::date_time || date_time_source == stamp_source::start) {
        return std::nullopt;
    }
    if (!own.moment || own.read_for != date_time_source) {
        std::error_code error;
        own.moment = moment_of_file(source, date_time_source, error);
        own.read_for = date_time_source;
        if (!own.moment) {
            copy_failure why = failure_of(copy_cause::system_error);
            why.error = error;
            return why;
        }
    }
    naming.date_time = Format_DateTime(own.moment->value, va_str_DateTimeFormat);
    return std::nullopt;
}

search_result search_names(const search_request& request, target_folder& folder,
                           name_claimer& claimer, own_moment& own) {
    copy_options options = current_copy_options();
    if (search_result checked = check_source(request, options, folder);
        checked.outcome != search_outcome::found) {
        return checked;
    }
    const bool yielding = request.pace == search_pace::yielding;
    void (*const step)() = yielding ? &yield : &no_step;
    const name_parts parts =
        yielding ? split_name_parts(request.source) : split_name_parts_quietly(request.source);
    // The figure and the symbol table are fixed from here on, as the options stand once the
    // name is split (a handler may have run during its yields).
    read_copy_options(options);
    std::optional<std::vector<std::string>> symbols = counter_symbols(options.naming.type, step);
    if (!symbols) {
        return failed(failure_of(copy_cause::letters_missing));
    }
    name_counter counter(options.figure, std::move(*symbols));
    std::int64_t taken = 0;
    std::string first_taken;
    for (;;) {
        // The options are read again at every attempt, the target folder first, as a
        // path is composed.
        read_copy_options(options);
        if (std::optional<copy_failure> unread =
                put_own_stamp(request.source, options.naming, own)) {
            return failed(std::move(*unread));
        }
        copy_failure why;
        const std::optional<std::string> name =
            attempt_name(parts, options.naming, counter, step, why);
        if (!name) {
            return failed(std::move(why));
        }
        if (std::optional<copy_failure> gone = open_attempt_folder(options, folder)) {
            return failed(std::move(*gone));
        }
        std::error_code error;
        const bool direct = claimer.tests_names(folder);
        // A name a look-up ahead found taken, with nothing freed in the folder since, is
        // taken without a try.
        const test_answer entry = claimer.known_taken(folder, *name) ? test_answer::present
                                  : direct                           ? test_answer::absent
                                           : folder.entry_test(*name, error);
        if (entry == test_answer::unanswered) {
            return failed(entry_test_failure(error, *name));
        }
        if (entry == test_answer::absent) {
            claim_result result = claim_result::name_in_use;
            if (std::optional<copy_failure> refused =
                    claimer.claim(folder, *name, options, result)) {
                return failed(std::move(*refused));
            }
            if (result == claim_result::claimed) {
                return met();
            }
        }
        // The name is taken.
        if (first_taken.empty()) {
            first_taken = *name;
        }
        if (options.naming.type == add_text_type::date_time) {
            // a date-time name is tried once only
            return {search_outcome::no_name, names_taken(first_taken, *name)};
        }
        if (!counter.advance(step) || ++taken > counter.search_limit()) {
            return {search_outcome::no_name, names_taken(first_taken, *name)};
        }
        step();
    }
}

} // namespace

std::optional<std::vector<std::string>> counter_symbols(add_text_type type, void (*step)()) {
    std::vector<std::string> symbols;
    if (type == add_text_type::capitals || type == add_text_type::small_letters) {
        const text_table& letters = type == add_text_type::capitals ? va_str_Capital : va_str_Small;
        symbols.reserve(static_cast<std::size_t>(std::max(letters.count(), 0)));
        for (int i = 1; i <= letters.count(); ++i) {
            if (!letters.has(i)) {
                return std::nullopt;
            }
            symbols.push_back(letters[i]);
            step();
        }
    } else {
        symbols.reserve(10);
        for (int i = 1; i <= 10; ++i) {
            symbols.emplace_back(1, static_cast<char>('0' + i - 1));
            step();
        }
    }
    return symbols;
}

search_result search_free_name(const search_request& request, target_folder& folder,
                               name_claimer& claimer) {
    own_moment own;
    search_result result = search_names(request, folder, claimer, own);
    result.capture_date_missing = own.moment && own.moment->capture_date_missing;
    return result;
}

} // namespace brimtag
