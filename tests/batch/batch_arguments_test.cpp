// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_arguments.h"

#include "engine/copy_engine.h"
#include "platform/clock.h"
#include "state/mod_brimtag.h"
#include "tests/support/test_support.h"
#include "text/str_helpers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <sys/stat.h>

namespace brimtag {
namespace {

using texts = std::vector<std::string>;

// Checks what reading a list of batch arguments leaves in the program state, what it says of
// arguments that do not apply, and where it stops. The table of cases runs through one
// parameterised test: placeholders become real paths, the arguments are read, and the variables
// are compared with the expected state. Two tests with thousands of arguments then check order and
// stopping, and two short ones the reset and the bare date-time code. The state is shared by the
// whole process, so a test resets it and calls Init_Tables before reading. The fixed clock makes
// the run's stamp predictable: yymmdd gives 240315.
local_date_time pinned_clock() {
    return {2024, 3, 15, 10, 20, 30};
}

// The state the arguments leave; the defaults are those of the reset before the reading.
struct expected_state {
    // False when the reading stops early; the other fields then hold what was set before the stop.
    bool read_to_the_end = true;
    // The reading itself sets 1; reset_program_state alone leaves 0.
    int figure = 1;
    add_text_type type = add_text_type::digits;
    bool use_front = false;
    std::string front{};
    bool use_rear = false;
    std::string rear{};
    std::string path_to{};
    // In the order given, without the empty element 0 of the program's list.
    texts files{};
    std::string format{};
    // Stays empty when each file supplies its own time, since no single text then serves the whole
    // run.
    std::string stamp{};
    stamp_source source = stamp_source::start;
};

// The name also ends the name of the test, so GoogleTest needs it unique and made only of letters,
// digits and underscores.
struct arguments_case {
    const char* name;
    texts arguments; // "{src}", "{dst}" and "{dst2}" stand for folders of the fixture
    expected_state expected;
};

// Names the case in test output, instead of its bytes.
void PrintTo(const arguments_case& c, std::ostream* out) {
    *out << c.name;
}

// Gives each case ordinary files, two target folders, a link and a named pipe, so that the cases
// can tell a usable file from a path that merely exists.
class BatchArguments : public ::testing::TestWithParam<arguments_case> {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        // Set before Init_Tables, which takes the current time into va_Now; under the real clock
        // the stamps 240315 and 30 could not be expected.
        set_clock_source(pinned_clock);
        reset_program_state();
        Init_Tables();
        testing::write_file(work_ / "src/a.txt", "a");
        testing::write_file(work_ / "src/b.txt", "b");
        testing::write_file(work_ / "src/my file.txt", "spaces");
        testing::write_file(work_ / "src/ü日本.txt", "letters");
        std::filesystem::create_directories(work_ / "dst");
        std::filesystem::create_directories(work_ / "dst2");
        // The case symlink_to_a_file expects the link's own path in the list, not the path of
        // a.txt behind it.
        std::filesystem::create_symlink(work_ / "src/a.txt", work_ / "src/link.txt");
        ::mkfifo((work_ / "src/fifo").c_str(), 0600);
    }
    // The clock source and the state both outlive the fixture, so without this a later test would
    // inherit the pinned time and the leftover lists.
    void TearDown() override {
        set_clock_source(nullptr);
        reset_program_state();
    }

    // Replaces a placeholder wherever it stands in the text, so "-p{dst}/missing" becomes an
    // option with a full path. The closing brace keeps "{dst}" from matching inside "{dst2}", so
    // the order of the replacements does not matter.
    std::string fill_in(std::string text) const {
        text = Str_Replace(text, "{src}", work_ / "src");
        text = Str_Replace(text, "{dst2}", work_ / "dst2");
        return Str_Replace(text, "{dst}", work_ / "dst");
    }
    texts fill_in(const texts& list) const {
        texts filled;
        for (const std::string& text : list) {
            filled.push_back(fill_in(text));
        }
        return filled;
    }

    testing::temp_folder home_;
    testing::temp_folder work_;
};

// Starts at 1 because element 0 is the empty one that Init_Tables puts there. With no file
// accepted upper() is 0, the loop does not run, and the result is empty.
texts file_list() {
    texts files{};
    for (int i = 1; i <= va_var_FileList.upper(); ++i) {
        files.push_back(va_var_FileList[i]);
    }
    return files;
}

// Arguments and expectations go through the same fill_in, so both name the same folder of this
// run. Variables that a case does not mention are compared too, which catches an option that
// changes more than it should.
TEST_P(BatchArguments, LeaveTheState) {
    const arguments_case& c = GetParam();
    const expected_state& e = c.expected;
    EXPECT_EQ(read_batch_arguments(fill_in(c.arguments)), e.read_to_the_end);
    EXPECT_EQ(va_num_AddText_Figure, e.figure);
    EXPECT_EQ(va_num_AddText_Type, e.type);
    EXPECT_EQ(va_bln_Use_Front, e.use_front);
    EXPECT_EQ(va_str_AddText_Front, e.front);
    EXPECT_EQ(va_bln_Use_Rear, e.use_rear);
    EXPECT_EQ(va_str_AddText_Rear, e.rear);
    EXPECT_EQ(va_str_Path_To, fill_in(e.path_to));
    EXPECT_EQ(file_list(), fill_in(e.files));
    // The loop in file_list() skips this element, so it is checked here.
    EXPECT_EQ(va_var_FileList[0], "");
    EXPECT_EQ(va_str_DateTimeFormat, e.format);
    EXPECT_EQ(va_str_DateTimeStrings, e.stamp);
    EXPECT_EQ(date_time_source, e.source);
    // None of the cases may change the source folder or the command type, so both are compared
    // with fixed values.
    EXPECT_EQ(va_str_Path_From, "");
    EXPECT_EQ(va_num_CommandType, 0);
}

// These stay placeholders because the table is built before a fixture exists; the real folder is
// known only when fill_in runs.
const char* const a = "{src}/a.txt";
const char* const b = "{src}/b.txt";

// A case lists only the fields that differ from the defaults of expected_state. Several cases
// first set a value and then give arguments that must not disturb it: after -f3, -f0.99 rounds
// down to 0 and the width stays 3. The range is tested after rounding: 2147483647.9 becomes
// 2147483647 and is accepted, while 2147483648 stops the reading. A negative width inside the
// range, such as -1, is merely ignored, but -2147483649 stops the reading as well.
INSTANTIATE_TEST_SUITE_P(
    Forms, BatchArguments,
    ::testing::Values(
        arguments_case{"example",
                       {"-f3", "-ta", "-af_", a, "-p{dst}"},
                       {.figure = 3,
                        .type = add_text_type::small_letters,
                        .use_front = true,
                        .front = "_",
                        .path_to = "{dst}",
                        .files = {a}}},
        arguments_case{"example_target_first",
                       {"-p{dst}", "-f3", "-ta", "-af_", a},
                       {.figure = 3,
                        .type = add_text_type::small_letters,
                        .use_front = true,
                        .front = "_",
                        .path_to = "{dst}",
                        .files = {a}}},
        arguments_case{"nothing_given", {}, {}},
        // Option letters and the af/ar pairs in either case.
        arguments_case{"capital_option_letters",
                       {"-F4", "-AFpre", "-aRpost", "-P{dst}"},
                       {.figure = 4,
                        .use_front = true,
                        .front = "pre",
                        .use_rear = true,
                        .rear = "post",
                        .path_to = "{dst}"}},
        arguments_case{
            "front_and_rear_may_be_empty", {"-af", "-AR"}, {.use_front = true, .use_rear = true}},
        arguments_case{"other_a_options_set_nothing", {"-ax", "-a", "-aq_"}, {}},
        arguments_case{"later_texts_replace_earlier",
                       {"-af1", "-ar1", "-af2", "-ar"},
                       {.use_front = true, .front = "2", .use_rear = true}},
        // Type codes are case-sensitive: A capitals, a small letters.
        arguments_case{"code_0", {"-ta", "-t0"}, {}}, arguments_case{"code_N", {"-ta", "-tN"}, {}},
        arguments_case{"code_n", {"-ta", "-tn"}, {}},
        arguments_case{"code_1", {"-t1"}, {.type = add_text_type::capitals}},
        arguments_case{"code_A", {"-tA"}, {.type = add_text_type::capitals}},
        arguments_case{"code_2", {"-t2"}, {.type = add_text_type::small_letters}},
        arguments_case{"code_a", {"-ta"}, {.type = add_text_type::small_letters}},
        arguments_case{
            "capital_option_letter_small_code", {"-Ta"}, {.type = add_text_type::small_letters}},
        arguments_case{
            "rest_after_a_counter_code_ignored", {"-tAyymmdd"}, {.type = add_text_type::capitals}},
        arguments_case{"unknown_codes_ignored",
                       {"-ta", "-tx", "-tb", "-t"},
                       {.type = add_text_type::small_letters}},
        arguments_case{"date_time_with_format",
                       {"-t3yymmdd"},
                       {.type = add_text_type::date_time, .format = "yymmdd", .stamp = "240315"}},
        arguments_case{"date_time_codes_D_and_d",
                       {"-tDhhnn", "-tdss"},
                       {.type = add_text_type::date_time, .format = "ss", .stamp = "30"}},
        // Each file's own moment: formatted file by file, no stamp of the start.
        arguments_case{"modification_time",
                       {"-t4yymmdd"},
                       {.type = add_text_type::date_time,
                        .format = "yymmdd",
                        .source = stamp_source::file_changed}},
        arguments_case{"capture_time_empty_format",
                       {"-t5"},
                       {.type = add_text_type::date_time, .source = stamp_source::photo_taken}},
        arguments_case{"start_after_capture_time",
                       {"-t5hh", "-t3ss"},
                       {.type = add_text_type::date_time, .format = "ss", .stamp = "30"}},
        arguments_case{
            "counter_after_capture_time_keeps_source",
            {"-t5ss", "-t1"},
            {.type = add_text_type::capitals, .format = "ss", .source = stamp_source::photo_taken}},
        arguments_case{"counter_code_after_date_keeps_format",
                       {"-t3yymmdd", "-t0"},
                       {.format = "yymmdd", .stamp = "240315"}},
        // The counter width.
        arguments_case{"figure_fraction_rounded_down", {"-f2.7"}, {.figure = 2}},
        arguments_case{
            "figure_not_applying", {"-f3", "-f0", "-f-1", "-fx", "-f", "-f0.99"}, {.figure = 3}},
        arguments_case{"figure_other_number_forms", {"-f+5"}, {.figure = 5}},
        arguments_case{"figure_exponent", {"-f1e1"}, {.figure = 10}},
        arguments_case{"figure_spaces_inside_quotes", {"-f 6"}, {.figure = 6}},
        arguments_case{"figure_largest", {"-f2147483647.9"}, {.figure = 2147483647}},
        arguments_case{"figure_later_replaces", {"-f3", "-f5"}, {.figure = 5}},
        // The target folder.
        arguments_case{"later_folder_wins", {"-p{dst}", "-p{dst2}"}, {.path_to = "{dst2}"}},
        arguments_case{
            "missing_folder_ignored", {"-p{dst}", "-p{dst}/missing", "-p"}, {.path_to = "{dst}"}},
        arguments_case{"file_is_no_folder", {"-p{dst}", "-p{src}/a.txt"}, {.path_to = "{dst}"}},
        arguments_case{"folder_after_the_dash", {"-{dst}"}, {.path_to = "{dst}"}},
        arguments_case{"dash_alone_or_unknown_letter",
                       {"-p{dst}", "-", "-x", "-q{dst2}"},
                       {.path_to = "{dst}"}},
        // Files, in their order, only when they exist.
        arguments_case{
            "files_in_order_options_anywhere", {b, "-f2", a}, {.figure = 2, .files = {b, a}}},
        arguments_case{"file_named_twice", {a, a}, {.files = {a, a}}},
        arguments_case{"missing_files_and_folders_ignored",
                       {"{src}/missing.txt", "{dst}", "{src}/fifo", a},
                       {.files = {a}}},
        arguments_case{"symlink_to_a_file", {"{src}/link.txt"}, {.files = {"{src}/link.txt"}}},
        // Nothing is trimmed: "  -f3" names a file (none is there), "a.txt " is not a.txt;
        // empty and blank arguments are passed over.
        arguments_case{"spaces_kept",
                       {"  -f3", "{src}/a.txt ", " {src}/a.txt", "   ", "", "{src}/b.txt"},
                       {.files = {"{src}/b.txt"}}},
        arguments_case{"spaces_and_letters_inside_names",
                       {"{src}/my file.txt", "{src}/ü日本.txt", "-af\"q\" x"},
                       {.use_front = true,
                        .front = "\"q\" x",
                        .files = {"{src}/my file.txt", "{src}/ü日本.txt"}}},
        // Main's guard: the reading stops there, and what came before stays.
        arguments_case{"figure_beyond_32_bits_stops",
                       {"-p{dst}", "-f99999999999", "-af_", a},
                       {.read_to_the_end = false, .path_to = "{dst}"}},
        arguments_case{"figure_just_beyond_32_bits", {"-f2147483648"}, {.read_to_the_end = false}},
        arguments_case{
            "negative_figure_beyond_32_bits", {"-f-2147483649"}, {.read_to_the_end = false}},
        arguments_case{"figure_huge_exponent", {"-f1e400"}, {.read_to_the_end = false}}),
    [](const ::testing::TestParamInfo<arguments_case>& info) {
        // Without this the cases would be numbered, and adding one in the middle would rename
        // those after it.
        return std::string(info.param.name);
    });

// A line said of an argument that does not apply.
struct said {
    std::string argument;
    std::string why;
    // Compares both texts, so a right reason given for the wrong argument still counts as a
    // difference.
    bool operator==(const said&) const = default;
};

// GoogleTest finds this by the type of its argument and uses it when two lists of lines differ.
void PrintTo(const said& line, std::ostream* out) {
    *out << line.argument << ": " << line.why;
}

// A list long enough for its file tests to be made ahead by several threads: each
// argument still gets its own answer, said in list order, and a test that cannot answer
// stops the reading there, whatever was tested beyond it.
class LongArgumentList : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        reset_program_state();
        Init_Tables();
        ::mkfifo((work_ / "fifo").c_str(), 0600);
    }
    void TearDown() override { reset_program_state(); }

    // Reads the arguments; the lines said go to `lines`.
    bool read(const texts& arguments, std::vector<said>& lines, std::string* why_stopped) const {
        // The callback runs once for each line said, in the order of saying, so the vector records
        // that order as well as the texts. Argument and reason are stored as strings of their own,
        // to be compared after the reading has ended.
        return read_batch_arguments(arguments, why_stopped, [&lines](const ignored_argument& a) {
            lines.push_back({std::string(a.argument), a.why});
        });
    }

    testing::temp_folder home_;
    testing::temp_folder work_;
};

// Builds the arguments and the expected answers side by side in one loop, then compares them as
// whole lists, so a swapped, lost or doubled answer fails the test.
TEST_F(LongArgumentList, EachArgumentIsAnsweredInItsTurn) {
    // One argument of each kind after the other, every path its own: an answer given to
    // the wrong argument shows in the list or in the lines.
    texts arguments;
    texts files;
    std::vector<said> expected;
    int figure = 1;
    // Seven kinds take turns, so neighbours in the list call for different answers. Files come at
    // 0, 7, 14 and so on, 429 of them in 3000 arguments.
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 7) {
        case 0:
            arguments.push_back(work_ / ("file" + n));
            testing::write_file(arguments.back(), n);
            files.push_back(arguments.back());
            break;
        case 1:
            arguments.push_back(work_ / ("missing" + n));
            expected.push_back({arguments.back(), "no such file"});
            break;
        case 2:
            arguments.push_back(work_ / ("folder" + n));
            std::filesystem::create_directory(arguments.back());
            expected.push_back({arguments.back(), "a folder, not a file"});
            break;
        case 3:
            // An odd i, such as 3, asks for a path below file0, which was made as an ordinary file
            // at i = 0, so the system's answer is "Not a directory". An even i, such as 10, names
            // the pipe made in SetUp.
            arguments.push_back(work_ / (i % 2 == 0 ? "fifo" : "file0/x"));
            expected.push_back(
                {arguments.back(), i % 2 == 0 ? "not a regular file" : "Not a directory"});
            break;
        case 4:
            arguments.push_back("-f" + n);
            // Each width replaces the one before, so the last of this kind, 2993, is the one that
            // must remain.
            figure = i;
            break;
        case 5:
            arguments.push_back("-fx" + n);
            expected.push_back(
                {arguments.back(), "the counter width 'x" + n + "' is not a number"});
            break;
        // i = 6 gives an empty argument and i = 13 a single space. Both are passed over without a
        // line, so nothing is added to the expected ones.
        default:
            arguments.push_back(std::string(i % 2, ' '));
            break;
        }
    }
    std::vector<said> lines;
    EXPECT_TRUE(read(arguments, lines, nullptr));
    // The comparison covers order as well as content, so lines said in the order in which the file
    // tests happened to finish would fail here.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(file_list(), files);
    EXPECT_EQ(va_num_AddText_Figure, figure);
}

// Puts one path that cannot be tested at place 1500 of 4000. What came before it must be answered
// in full, and nothing after it may show in the list or in the lines.
TEST_F(LongArgumentList, AnUnansweredTestStopsTheReadingThere) {
    // The return keeps the checks below from running as root, for whom the closed folder would not
    // be closed and the reading would not stop.
    if (testing::running_as_root()) { // root searches every folder whatever its mode
        testing::run_as_unprivileged_user();
        return;
    }
    const std::string closed = work_ / "closed";
    // Written before the mode becomes 0, since afterwards this user could not create a file in the
    // folder.
    testing::write_file(closed + "/h.txt", "h");
    ::chmod(closed.c_str(), 0);
    texts arguments;
    texts files;
    std::vector<said> expected;
    for (int i = 0; i < 4000; ++i) {
        const std::string n = std::to_string(i);
        // 1500 is even, so the closed path takes the place of a file. Before it stand 750 files
        // and 750 missing paths.
        if (i == 1500) {
            arguments.push_back(closed + "/h.txt");
        } else if (i % 2 == 0) {
            arguments.push_back(work_ / ("file" + n));
            testing::write_file(arguments.back(), n);
            // Files from 1502 on do exist on the disk, so they would appear in the list if the
            // reading went past the stop.
            if (i < 1500) {
                files.push_back(arguments.back());
            }
        } else {
            arguments.push_back(work_ / ("missing" + n));
            // The missing paths beyond the stop are likewise given, but no line is expected for
            // them.
            if (i < 1500) {
                expected.push_back({arguments.back(), "no such file"});
            }
        }
    }
    std::vector<said> lines;
    std::string why;
    // Expectations rather than assertions: a failed one does not leave the test, so the folder's
    // mode is still restored at the end. While it is 0, this user could not delete h.txt.
    EXPECT_FALSE(read(arguments, lines, &why));
    // The folder cannot be searched, so the file is neither found nor known to be missing; "no
    // such file" would be the wrong answer, and the reason carries the system's error text.
    EXPECT_EQ(why, "cannot tell whether '" + closed + "/h.txt' exists: Permission denied");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(file_list(), files);
    ::chmod(closed.c_str(), 0700);
}

// Gives the naming options values unlike their defaults, then reads an empty list, so a change
// seen afterwards comes from the reset at the start of the reading and not from an argument.
TEST(BatchArgumentsReset, ResetsTheNamingOptionsOnly) {
    testing::temp_folder home;
    testing::isolate_environment(home);
    reset_program_state();
    Init_Tables();
    va_num_AddText_Figure = 7;
    va_num_AddText_Type = add_text_type::small_letters;
    va_bln_Use_Front = true;
    va_bln_Use_Rear = true;
    va_num_CommandType = 1;
    va_str_AddText_Front = "kept";
    EXPECT_TRUE(read_batch_arguments({}));
    EXPECT_EQ(va_num_AddText_Figure, 1);
    EXPECT_EQ(va_num_AddText_Type, add_text_type::digits);
    EXPECT_FALSE(va_bln_Use_Front);
    EXPECT_FALSE(va_bln_Use_Rear);
    EXPECT_EQ(va_num_CommandType, 0);
    // The front text survives while its switch goes off. It has no effect until -af turns the
    // switch on, and that option brings its own text, even an empty one.
    EXPECT_EQ(va_str_AddText_Front, "kept");
    reset_program_state();
}

// -t3 without a format still selects the date-time type: the format stays empty, yet a stamp is
// made from the pinned time.
TEST(BatchArgumentsDateTime, BareCodeFormatsTheStartWithTheGeneralForm) {
    testing::temp_folder home;
    testing::isolate_environment(home);
    set_clock_source(pinned_clock);
    reset_program_state();
    Init_Tables();
    EXPECT_TRUE(read_batch_arguments({"-t3"}));
    EXPECT_EQ(va_num_AddText_Type, add_text_type::date_time);
    EXPECT_EQ(va_str_DateTimeFormat, "");
    // Compared with the formatter's own result for an empty format, so the test does not fix how
    // the general form looks.
    EXPECT_EQ(va_str_DateTimeStrings, Format_DateTime(pinned_clock(), ""));
    // Needed beside the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(va_str_DateTimeStrings.empty());
    // This test has no fixture to tidy up after it, so it gives back the clock and the state
    // itself.
    set_clock_source(nullptr);
    reset_program_state();
}

} // namespace
} // namespace brimtag
