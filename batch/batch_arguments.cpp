// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_arguments.h"

#include "batch/file_answers.h"

#include "engine/copy_engine.h"
#include "engine/file_tests.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"
#include "text/integer_part.h"
#include "text/utf8.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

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

// Tells the sink of each argument that does not apply, and goes on.
class ignoring {
public:
    explicit ignoring(const ignored_argument_sink& sink) : sink_(sink) {}
    reading operator()(std::string_view argument, std::string why,
                       bool names_target_folder = false) const {
        if (sink_) {
            sink_(ignored_argument{argument, std::move(why), names_target_folder});
        }
        return go_on;
    }

private:
    const ignored_argument_sink& sink_;
};

// -f<number>: the integer part rounded down, when it is at least 1.
reading apply_figure(std::string_view argument, const ignoring& ignore) {
    const std::string value = value_from(argument, 3);
    const integer_part number = read_integer_part(value);
    if (number.status == integer_part_status::does_not_fit) {
        return "the counter width '" + std::string(argument) + "' does not fit 32 bits";
    }
    if (number.status == integer_part_status::not_a_number) {
        return ignore(argument, value.empty() ? "the counter width is missing"
                                              : "the counter width " + quoted_for_display(value) +
                                                    " is not a number");
    }
    if (number.value < 1) {
        return ignore(argument, "the counter width must be at least 1");
    }
    va_num_AddText_Figure = number.value;
    return go_on;
}

// -t<code>[<format>]: the codes are case-sensitive; only the date-time kind reads a format.
reading apply_type(std::string_view argument, const ignoring& ignore) {
    if (argument.size() < 3) {
        return ignore(argument, "the type code is missing");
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
        return ignore(argument,
                      quoted_for_display(argument.substr(2, utf8_sequence_length(argument, 2))) +
                          " is not a type code (0, N, n, 1, A, 2, a, 3, D, d)");
    }
    return go_on;
}

// -af<text> and -ar<text>, the pair in either case; an empty text counts too.
reading apply_added_text(std::string_view argument, const ignoring& ignore) {
    switch (argument.size() >= 3 ? small_letter(argument[2]) : '\0') {
    case 'f':
        va_bln_Use_Front = true;
        va_str_AddText_Front = value_from(argument, 4);
        return go_on;
    case 'r':
        va_bln_Use_Rear = true;
        va_str_AddText_Rear = value_from(argument, 4);
        return go_on;
    default:
        return ignore(argument,
                      "not an option; -af<text> sets the front text, -ar<text> the rear text");
    }
}

reading unanswered(const std::string& path, const std::error_code& error) {
    return "cannot tell whether '" + path + "' exists" + (error ? ": " + error.message() : "");
}

// The long options, for a near miss.
constexpr std::string_view long_options[] = {"--dry-run", "--no-sync", "--undo", "--help",
                                             "--version"};

// The number of single-character edits that turn one text into the other.
std::size_t edit_distance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

// What an argument that reads as no option and no folder was perhaps meant to be.
std::string near_miss(std::string_view argument) {
    if (argument == "-h" || argument == "-?") {
        return "; did you mean --help?";
    }
    if (argument == "-V" || argument == "-v") {
        return "; did you mean --version?";
    }
    for (const std::string_view option : long_options) {
        if (argument.size() < 16 && edit_distance(argument, option) <= 2) {
            return "; did you mean " + std::string(option) + "?";
        }
    }
    return {};
}

// -p<folder> and -<folder>: the same folder test as the copy's; a test that cannot answer
// ends Main through its guard.
reading apply_target_folder(std::string_view argument, const std::string& folder, bool after_p,
                            const ignoring& ignore) {
    std::error_code error;
    const test_answer answer = folder_test(folder, error);
    if (answer == test_answer::present) {
        va_str_Path_To = folder;
        return go_on;
    }
    if (answer == test_answer::unanswered) {
        return unanswered(folder, error);
    }
    if (folder.empty()) {
        return ignore(argument,
                      after_p ? "the target folder is missing after -p" : "not an option");
    }
    for (const std::string_view alone : {"--help", "--version", "--undo"}) {
        if (!after_p && argument == alone) {
            return ignore(argument,
                          "not an option here: " + std::string(alone) + " works only alone");
        }
    }
    // "-h", "--dryrun": meant as an option rather than as a folder.
    const bool option_like = !after_p && folder.find('/') == std::string::npos;
    const std::string shown = quoted_for_display(folder);
    if (error.value() == ENOENT) {
        if (option_like && argument.starts_with("--")) {
            return ignore(argument, "not an option" + near_miss(argument));
        }
        if (option_like) {
            return ignore(argument, "not an option, and no folder " + shown + " exists" +
                                        near_miss(argument));
        }
        return ignore(argument, "the target folder " + shown + " does not exist", true);
    }
    if (error) { // a file on the way, a name too long, ...
        return ignore(argument,
                      "the target folder " + shown + ": " + escaped_for_display(error.message()),
                      !option_like);
    }
    return ignore(argument, shown + " is not a folder", !option_like);
}

reading apply_file(std::string_view argument, const file_answer& found, const ignoring& ignore) {
    if (found.answer == test_answer::present) {
        va_var_FileList.append(std::string(argument));
        return go_on;
    }
    if (found.answer == test_answer::unanswered) {
        return unanswered(std::string(argument), found.error);
    }
    if (found.error) {
        return ignore(argument, found.error.value() == ENOENT
                                    ? std::string("no such file")
                                    : escaped_for_display(found.error.message()));
    }
    return ignore(argument, found.folder ? "a folder, not a file" : "not a regular file");
}

// Only "-" starts an option: "/" starts every absolute path on this system.
reading apply_option(std::string_view option, const ignoring& ignore) {
    switch (option.size() >= 2 ? small_letter(option[1]) : '\0') {
    case 'f':
        return apply_figure(option, ignore);
    case 't':
        return apply_type(option, ignore);
    case 'a':
        return apply_added_text(option, ignore);
    case 'p':
        return apply_target_folder(option, value_from(option, 3), true, ignore);
    default:
        // "-/home/me/out": a folder straight after the dash.
        return apply_target_folder(option, value_from(option, 2), false, ignore);
    }
}

// An argument that is empty or all spaces names nothing.
bool is_blank(std::string_view argument) {
    return argument.find_first_not_of(' ') == std::string_view::npos;
}

// An argument that is no option names a file.
bool names_file(std::string_view argument) {
    return !is_blank(argument) && argument.front() != '-';
}

// An argument is used exactly as it arrived: a file name may begin or end with spaces.
// Only an argument that is empty or all spaces is passed over, as a quoted blank is. The
// answer of a file's test is taken at its turn, wherever it was tested.
reading handle_argument(std::string_view argument, std::size_t position, file_answers& answers,
                        const ignoring& ignore) {
    if (is_blank(argument)) {
        return go_on;
    }
    if (argument.front() == '-') {
        return apply_option(argument, ignore);
    }
    return apply_file(argument, answers.take(position, argument), ignore);
}

// Reads every argument that is not passed over, as read_batch_arguments says.
template <typename Arguments, typename PassedOver>
bool read_all(const Arguments& arguments, PassedOver passed_over, std::string* why_stopped,
              const ignored_argument_sink& ignored) {
    const ignoring ignore(ignored);
    // Running out of memory is the one unexpected failure left here; like the others it
    // ends the reading through the guard.
    try {
        reset_naming_options();
        // At most one file of the list for each argument: the list of a long command line
        // is built in place, at its size.
        const std::size_t count = std::size(arguments);
        va_var_FileList.reserve_more(count);
        const auto file_at = [&arguments, passed_over](std::size_t position) {
            const std::string_view argument = arguments[position];
            return !passed_over(argument) && names_file(argument)
                       ? std::optional<std::string_view>(argument)
                       : std::nullopt;
        };
        file_answers answers(count, file_at, file_answers::helpers_for(count));
        for (std::size_t position = 0; position < count; ++position) {
            const std::string_view argument = arguments[position];
            if (passed_over(argument)) {
                continue;
            }
            if (const reading stop = handle_argument(argument, position, answers, ignore)) {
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

bool read_batch_arguments(const std::vector<std::string>& arguments, std::string* why_stopped,
                          const ignored_argument_sink& ignored) {
    return read_all(
        arguments, [](std::string_view) { return false; }, why_stopped, ignored);
}

bool read_batch_arguments(std::span<const char* const> arguments,
                          bool (*passed_over)(std::string_view), std::string* why_stopped,
                          const ignored_argument_sink& ignored) {
    return read_all(arguments, passed_over, why_stopped, ignored);
}

} // namespace brimtag
