// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_arguments.h"

#include "engine/copy_engine.h"
#include "engine/file_tests.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"
#include "text/integer_part.h"
#include "text/str_helpers.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace brimtag {
namespace {

// Whether the reading goes on (no value), or ends through Main's guard, and why.
using reading = std::optional<std::string>;
const reading go_on = std::nullopt;

// Option letters are compared in small letters; only ASCII letters have another case here.
char small_letter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The rest of the argument from that character on, the "-" being character 1.
std::string value_from(std::string_view argument, std::size_t character) {
    return argument.size() >= character ? std::string(argument.substr(character - 1))
                                        : std::string();
}

void reset_naming_options() {
    va_num_CommandType = 0;
    va_num_AddText_Figure = 1;
    va_num_AddText_Type = add_text_type::digits;
    va_bln_Use_Front = false;
    va_bln_Use_Rear = false;
    date_time_source = stamp_source::start;
}

// -f<number>: the integer part rounded down, when it is at least 1.
reading apply_figure(std::string_view argument) {
    const integer_part number = read_integer_part(value_from(argument, 3));
    if (number.status == integer_part_status::does_not_fit) {
        return "the counter width '" + std::string(argument) + "' does not fit 32 bits";
    }
    if (number.status == integer_part_status::fits && number.value >= 1) {
        va_num_AddText_Figure = number.value;
    }
    return go_on;
}

// -t<code>[<format>]: the codes are case-sensitive; only the date-time kind reads a format.
void apply_type(std::string_view argument) {
    if (argument.size() < 3) {
        return;
    }
    switch (argument[2]) {
    case '0':
    case 'N':
    case 'n':
        va_num_AddText_Type = add_text_type::digits;
        break;
    case '1':
    case 'A':
        va_num_AddText_Type = add_text_type::capitals;
        break;
    case '2':
    case 'a':
        va_num_AddText_Type = add_text_type::small_letters;
        break;
    case '3':
    case 'D':
    case 'd':
        va_num_AddText_Type = add_text_type::date_time;
        va_str_DateTimeFormat = value_from(argument, 4);
        // The start time, formatted once: every file of the run gets the same stamp.
        va_str_DateTimeStrings = Format_DateTime(va_Now, va_str_DateTimeFormat);
        date_time_source = stamp_source::start;
        break;
    case '4':
    case '5':
        // Each file's own moment in that format, read when its name is composed.
        va_num_AddText_Type = add_text_type::date_time;
        va_str_DateTimeFormat = value_from(argument, 4);
        date_time_source =
            argument[2] == '4' ? stamp_source::file_changed : stamp_source::photo_taken;
        break;
    default:
        break;
    }
}

// -af<text> and -ar<text>, the pair in either case; an empty text counts too.
void apply_added_text(std::string_view argument) {
    if (argument.size() < 3) {
        return;
    }
    switch (small_letter(argument[2])) {
    case 'f':
        va_bln_Use_Front = true;
        va_str_AddText_Front = value_from(argument, 4);
        break;
    case 'r':
        va_bln_Use_Rear = true;
        va_str_AddText_Rear = value_from(argument, 4);
        break;
    default:
        break;
    }
}

reading unanswered(const std::string& path, const std::error_code& error) {
    return "cannot tell whether '" + path + "' exists" + (error ? ": " + error.message() : "");
}

// The same folder and file tests as the copy's: a test that cannot answer ends Main
// through its guard.
reading apply_target_folder(const std::string& folder) {
    std::error_code error;
    const test_answer answer = folder_test(folder, error);
    if (answer == test_answer::present) {
        va_str_Path_To = folder;
    }
    return answer == test_answer::unanswered ? unanswered(folder, error) : go_on;
}

reading apply_file(std::string_view argument) {
    std::string path(argument);
    std::error_code error;
    const test_answer answer = file_test(path, error);
    if (answer == test_answer::present) {
        va_var_FileList.append(std::move(path));
        return go_on;
    }
    return answer == test_answer::unanswered ? unanswered(path, error) : go_on;
}

// Only "-" starts an option: "/" starts every absolute path on this system.
reading apply_option(std::string_view option) {
    switch (option.size() >= 2 ? small_letter(option[1]) : '\0') {
    case 'f':
        return apply_figure(option);
    case 't':
        apply_type(option);
        return go_on;
    case 'a':
        apply_added_text(option);
        return go_on;
    case 'p':
        return apply_target_folder(value_from(option, 3));
    default:
        // "-/home/me/out": a folder straight after the dash.
        return apply_target_folder(value_from(option, 2));
    }
}

// An argument is used exactly as it arrived: a file name may begin or end with spaces.
// Only an argument that is empty or all spaces is passed over, as a quoted blank is.
reading handle_argument(std::string_view argument) {
    if (trim_spaces(argument).empty()) {
        return go_on;
    }
    if (argument.front() == '-') {
        return apply_option(argument);
    }
    return apply_file(argument);
}

// Reads every argument that is not passed over, as read_batch_arguments says.
template <typename Arguments, typename PassedOver>
bool read_all(const Arguments& arguments, PassedOver passed_over, std::string* why_stopped) {
    // Running out of memory is the one unexpected failure left here; like the others it
    // ends the reading through the guard.
    try {
        reset_naming_options();
        // At most one file of the list for each argument: the list of a long command line
        // is built in place, at its size.
        va_var_FileList.reserve_more(std::size(arguments));
        for (const std::string_view argument : arguments) {
            if (passed_over(argument)) {
                continue;
            }
            if (const reading stop = handle_argument(argument)) {
                if (why_stopped != nullptr) {
                    *why_stopped = *stop;
                }
                return false;
            }
            yield();
        }
        return true;
    } catch (const std::exception&) {
        if (why_stopped != nullptr) {
            *why_stopped = "out of memory";
        }
        return false;
    }
}

} // namespace

bool read_batch_arguments(const std::vector<std::string>& arguments, std::string* why_stopped) {
    return read_all(
        arguments, [](std::string_view) { return false; }, why_stopped);
}

bool read_batch_arguments(std::span<const char* const> arguments,
                          bool (*passed_over)(std::string_view), std::string* why_stopped) {
    return read_all(arguments, passed_over, why_stopped);
}

} // namespace brimtag
