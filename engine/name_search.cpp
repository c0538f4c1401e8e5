#include "engine/name_search.h"

#include "engine/compose_name.h"
#include "engine/file_tests.h"
#include "engine/name_counter.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"

#include <optional>
#include <vector>

namespace brimtag {
namespace {

search_outcome from_test(test_answer answer) {
    return answer == test_answer::unanswered ? search_outcome::failed : search_outcome::not_met;
}

// The checks a source must pass before any name is tried; found means they all hold. The
// target folder's test opens it.
search_outcome check_source(const search_request& request, target_folder& folder) {
    if (request.source.empty() || va_str_Path_To.empty()) {
        return search_outcome::not_met;
    }
    if (!request.source_known_as_file) {
        if (test_answer a = file_test(request.source); a != test_answer::present) {
            return from_test(a);
        }
    }
    if (!va_str_Path_From.empty()) {
        if (test_answer a = folder_test(va_str_Path_From); a != test_answer::present) {
            return from_test(a);
        }
    }
    if (test_answer a = folder.open(va_str_Path_To); a != test_answer::present) {
        return from_test(a);
    }
    return search_outcome::found;
}

// t(1) .. t(count) for the type: the letter tables for capitals and small letters, the ten
// digits otherwise.
// Nothing when a letter table is missing an element.
std::optional<std::vector<std::string>> symbol_table(add_text_type type, void (*step)()) {
    std::vector<std::string> symbols;
    if (type == add_text_type::capitals || type == add_text_type::small_letters) {
        const text_table& letters = type == add_text_type::capitals ? va_str_Capital : va_str_Small;
        for (int i = 1; i <= letters.count(); ++i) {
            if (!letters.has(i)) {
                return std::nullopt;
            }
            symbols.push_back(letters[i]);
            step();
        }
    } else {
        for (int i = 1; i <= 10; ++i) {
            symbols.push_back(std::to_string(i - 1));
            step();
        }
    }
    return symbols;
}

name_options current_options() {
    name_options options;
    options.use_front = va_bln_Use_Front;
    options.front = va_str_AddText_Front;
    options.use_rear = va_bln_Use_Rear;
    options.rear = va_str_AddText_Rear;
    options.type = va_num_AddText_Type;
    options.date_time = va_str_DateTimeStrings;
    options.bad_chars = va_str_BadChars;
    return options;
}

// One attempt's name: nothing when the counter cannot give one or the result is not a
// plain name of the folder (a "/" in a front text, "..", too long).
std::optional<std::string> attempt_name(const name_parts& parts, const name_options& options,
                                        const name_counter& counter, void (*step)()) {
    std::string counter_text;
    if (options.type != add_text_type::date_time) {
        std::optional<std::string> text = counter.text();
        if (!text) {
            return std::nullopt;
        }
        counter_text = std::move(*text);
        for (std::int32_t i = 0; i < counter.figure(); ++i) {
            step(); // after each position of the counter
        }
    }
    std::string name = compose_name(parts, options, counter_text);
    if (!is_plain_name(name)) {
        return std::nullopt;
    }
    return name;
}

void no_step() {}

} // namespace

search_outcome search_free_name(const search_request& request, target_folder& folder,
                                const name_claim& claim) {
    if (search_outcome checked = check_source(request, folder); checked != search_outcome::found) {
        return checked;
    }
    const bool yielding = request.pace == search_pace::yielding;
    void (*const step)() = yielding ? &yield : &no_step;
    const name_parts parts =
        yielding ? split_name_parts(request.source) : split_name_parts_quietly(request.source);
    std::optional<std::vector<std::string>> symbols = symbol_table(va_num_AddText_Type, step);
    if (!symbols) {
        return search_outcome::failed;
    }
    name_counter counter(va_num_AddText_Figure, std::move(*symbols));
    std::int64_t taken = 0;
    for (;;) {
        // The folder is read again too, first, as a path is composed. One emptied by a
        // handler in the meantime would put the copy at the root of the file system; one
        // that is gone is a failure.
        const std::string folder_path = va_str_Path_To;
        const name_options options = current_options();
        const std::optional<std::string> name = attempt_name(parts, options, counter, step);
        if (!name || folder_path.empty() || folder.open(folder_path) != test_answer::present) {
            return search_outcome::failed;
        }
        const test_answer entry = folder.entry_test(*name);
        if (entry == test_answer::unanswered) {
            return search_outcome::failed;
        }
        if (entry == test_answer::absent) {
            claim_result result = claim_result::name_in_use;
            if (!claim(folder, *name, result)) {
                return search_outcome::failed;
            }
            if (result == claim_result::claimed) {
                return search_outcome::found;
            }
        }
        // The name is taken.
        if (options.type == add_text_type::date_time) {
            return search_outcome::no_name; // a date-time name is tried once only
        }
        if (!counter.advance(step)) {
            return search_outcome::no_name;
        }
        if (++taken > counter.search_limit()) {
            return search_outcome::no_name;
        }
        step();
    }
}

} // namespace brimtag
