// SPDX-License-Identifier: GPL-3.0-or-later
// The batch mode of the real program, run as a process without a desktop session, with its
// own HOME and XDG folders, on real files.

#include "engine/copy_engine.h"
#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "tests/e2e/batch_fixture.h"
#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"
#include "text/str_helpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

using texts = std::vector<std::string>;
using testing::entry_exists;
using testing::folder_listing;
using testing::process_result;
using testing::read_file;
using testing::write_file;

// What a run prints when it has no error to list; runs that found nothing to copy print it too.
const char* const done = "BrimTag done...\n";

// The tests below start from a source folder with a.txt ("alpha") and b.txt ("beta") and an empty
// target folder. In the arguments of a run, {src} and {dst} stand for the paths of the two.
class Batch : public testing::batch_test {
protected:
    std::string target() const { return "-p" + dst(); }
};

// The remainder cuts a year to its last two digits and the format pads with a zero: 2026 gives
// "26" and 7 gives "07".
std::string two_digits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// Puts the date together by hand, so that the expected names do not depend on the formatter that
// the program uses. 7 March 2026 gives "260307".
std::string yymmdd(const local_date_time& t) {
    return two_digits(t.year) + two_digits(t.month) + two_digits(t.day);
}

// The stamp as a name holds it: the characters no file name may hold become "_".
std::string stamp_in_name(const local_date_time& t, const std::string& format) {
    // An empty format asks for the general date text, whose separators may be among the characters
    // replaced below. A text such as "12:30" would become "12_30".
    std::string stamp = Format_DateTime(t, format);
    for (char& c : stamp) {
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return stamp;
}

// One command line and the names it must leave in the target folder, sorted and joined by single
// spaces; an empty text means that nothing was copied.
struct copy_case {
    const char* name;
    texts arguments;
    std::string copies; // the target folder's listing afterwards
};

// Names the case in test output, instead of its bytes.
void PrintTo(const copy_case& c, std::ostream* out) {
    *out << c.name;
}

// Adds the parameter through the interface class, because TestWithParam would bring in a second
// Test base beside the one that the fixture already has.
class BatchCopies : public Batch, public ::testing::WithParamInterface<copy_case> {};

TEST_P(BatchCopies, CopyUnderTheComposedName) {
    const copy_case& c = GetParam();
    const process_result result = run(c.arguments);
    // Holds for the rows that copy nothing as well: a missing file or a folder among the arguments
    // is passed over and is not an error.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, done);
    EXPECT_EQ(folder_listing(dst()), c.copies);
    // Shows that files are copied and not moved, and that an earlier target option, which names
    // the source folder in one row, received no copy.
    EXPECT_EQ(folder_listing(src()), "a.txt b.txt");
    EXPECT_EQ(read_file(src("a.txt")), "alpha");
}

// A name is built from the stem, the -af text, the counter, the -ar text and the extension: "a",
// "pre", "0", "-r" and ".txt" give apre0-r.txt. -f sets the counter's width and -ta makes it count
// in letters, so a width of 3 starts at "aaa". Values that cannot be used leave the defaults, a
// single "0". The counter moves on when a name is taken, as a0.txt and a1.txt show, and starts
// again for a file with another stem. Options apply to the whole run wherever they stand, even
// after the files.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchCopies,
    ::testing::Values(
        copy_case{"example", {"-f3", "-ta", "-af_", "{src}/a.txt", "-p{dst}"}, "a_aaa.txt"},
        copy_case{
            "example_target_first", {"-p{dst}", "-f3", "-ta", "-af_", "{src}/a.txt"}, "a_aaa.txt"},
        copy_case{"defaults", {"{src}/a.txt", "-p{dst}"}, "a0.txt"},
        copy_case{"ignored_options",
                  {"-tx", "-f0", "-fx", "-t", "-f", "{src}/a.txt", "-p{dst}"},
                  "a0.txt"},
        copy_case{"figure_rounded_down", {"-f2.7", "{src}/a.txt", "-p{dst}"}, "a00.txt"},
        copy_case{"capital_option_letter", {"-F4", "{src}/a.txt", "-P{dst}"}, "a0000.txt"},
        copy_case{"capital_pair", {"-AFpre", "-aR-r", "{src}/a.txt", "-p{dst}"}, "apre0-r.txt"},
        copy_case{"capitals", {"-tA", "-f2", "{src}/a.txt", "-p{dst}"}, "aAA.txt"},
        copy_case{"folder_after_the_dash", {"{src}/a.txt", "-{dst}"}, "a0.txt"},
        copy_case{"file_named_twice", {"{src}/a.txt", "{src}/a.txt", "-p{dst}"}, "a0.txt a1.txt"},
        copy_case{"files_in_argument_order",
                  {"{src}/b.txt", "-p{dst}", "{src}/a.txt", "-f2"},
                  "a00.txt b00.txt"},
        copy_case{"blank_arguments", {"   ", "", "-p{dst}", "{src}/a.txt"}, "a0.txt"},
        // Quotes are the shell's business here: they reach us as part of the argument.
        copy_case{"quotes_are_characters",
                  {"\"{src}/a.txt\"", "-af\"q\"", "{src}/b.txt", "-p{dst}"},
                  "b\"q\"0.txt"},
        copy_case{"no_file", {"-f3", "-p{dst}"}, ""},
        copy_case{"missing_file_and_folder", {"{src}/missing.txt", "{src}", "-p{dst}"}, ""},
        copy_case{"later_target_wins", {"-p{src}", "{src}/a.txt", "-p{dst}"}, "a0.txt"}),
    [](const ::testing::TestParamInfo<copy_case>& info) { return std::string(info.param.name); });

// Each element reaches the program as one argument, so spaces in a path or in the added text cut
// nothing, and the UTF-8 bytes appear unchanged in the new name.
TEST_F(Batch, NamesWithSpacesAndOtherLettersArriveWhole) {
    write_file(src("my file ü.txt"), "x");
    const process_result result = run({"{src}/my file ü.txt", "-af日本 語", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(folder_listing(dst()), "my file ü日本 語0.txt");
}

// The two sources differ in content, so a copy written under the other file's name would show.
TEST_F(Batch, CopiesKeepTheContent) {
    const process_result result = run({"{src}/a.txt", "{src}/b.txt", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dst("a0.txt")), "alpha");
    EXPECT_EQ(read_file(dst("b0.txt")), "beta");
}

TEST_F(Batch, DateStampIsTheStartOfTheProgram) {
    // The clock is read on both sides of the run, because the date may change in between.
    const local_date_time before = current_local_date_time();
    const process_result result = run({"-t3yymmdd", "{src}/a.txt", "{src}/b.txt", "-p{dst}"});
    const local_date_time after = current_local_date_time();
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, done);
    const std::string listing = folder_listing(dst());
    // Either date will do, but both copies must bear the same one: the stamp is taken once for the
    // run and not once for each file.
    EXPECT_TRUE(listing == "a" + yymmdd(before) + ".txt b" + yymmdd(before) + ".txt" ||
                listing == "a" + yymmdd(after) + ".txt b" + yymmdd(after) + ".txt")
        << listing;
}

TEST_F(Batch, BareDateCodeGivesTheGeneralText) {
    const local_date_time before = current_local_date_time();
    const process_result result = run({"-t3", "{src}/a.txt", "-p{dst}"});
    const local_date_time after = current_local_date_time();
    EXPECT_EQ(result.exit_status, 0);
    const std::string listing = folder_listing(dst());
    // With no pattern after -t3 the stamp is the general date text. It may change while the
    // program runs, so the text from before or from after is accepted.
    EXPECT_TRUE(listing == "a" + stamp_in_name(before, "") + ".txt" ||
                listing == "a" + stamp_in_name(after, "") + ".txt")
        << listing;
}

// A date name has no counter to move on, so the second copy finds its name taken by the first and
// fails. The first copy stays.
TEST_F(Batch, DateStampOfAFileNamedTwiceFailsTheSecondCopy) {
    const process_result result = run({"-t3yymmdd", "{src}/a.txt", "{src}/a.txt", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "Error\ncan't Copy [" + src("a.txt") + "]\n");
    // The listing puts a space between names, so a listing without one holds no second file.
    EXPECT_EQ(folder_listing(dst()).find(' '), std::string::npos) << folder_listing(dst());
}

TEST_F(Batch, TwoFilesWithoutAFreeNameAreListedInOrder) {
    // A date-time name is tried once: take it for both files (and for the next day, should
    // the run cross midnight).
    const local_date_time now = current_local_date_time();
    local_date_time tomorrow = now;
    tomorrow.day += 1; // only a name; an impossible date does no harm
    for (const local_date_time& day : {now, tomorrow}) {
        write_file(dst("a_" + yymmdd(day) + ".txt"), "taken");
        write_file(dst("b_" + yymmdd(day) + ".txt"), "taken");
    }
    const std::string listing = folder_listing(dst());
    // b.txt is named before a.txt, so the error lines show the order of the arguments and not that
    // of the alphabet. The underscore after -t3 belongs to the pattern and goes into the name as
    // it is, as in "a_260307.txt".
    const process_result result = run({"{src}/b.txt", "{src}/a.txt", "-t3_yymmdd", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output,
              "Error\ncan't Copy [" + src("b.txt") + "]\ncan't Copy [" + src("a.txt") + "]\n");
    // The names in the target folder are the same as before the run: no copy was added under
    // another name.
    EXPECT_EQ(folder_listing(dst()), listing);
}

// A missing target folder is not created. The option stands between the two files and yet the file
// before it fails too, since the target is settled before copying begins.
TEST_F(Batch, WithoutTargetFolderEveryFileFails) {
    const process_result result = run({"{src}/a.txt", "-p{dst}/missing", "{src}/b.txt"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output,
              "Error\ncan't Copy [" + src("a.txt") + "]\ncan't Copy [" + src("b.txt") + "]\n");
}

// 99999999999 is above 4294967295, the largest value of 32 bits. The run stops with a status of
// its own, and the valid file and target named earlier are not used, so the whole command line is
// read before the first copy.
TEST_F(Batch, FigureBeyond32BitsEndsSilentlyWithoutCopying) {
    const process_result result = run({"-p{dst}", "{src}/a.txt", "-f99999999999"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(folder_listing(dst()), "");
}

TEST_F(Batch, HelpAndVersionCopyNothing) {
    const process_result help = run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    // rfind with position 0 looks at the start alone, so this asks whether the text begins with
    // the usage line.
    EXPECT_EQ(help.standard_output.rfind("Usage: brimtag", 0), 0u) << help.standard_output;
    for (const char* option : {"-f", "-t", "-af", "-ar", "-p", "--version"}) {
        EXPECT_NE(help.standard_output.find(option), std::string::npos) << option;
    }
    // It fits a terminal of 80 columns and ends where the rest is told.
    std::istringstream lines(help.standard_output);
    for (std::string line; std::getline(lines, line);) {
        // The size is in bytes, which equals the columns on the screen as long as the text is
        // ASCII.
        EXPECT_LE(line.size(), 80u) << line;
    }
    EXPECT_TRUE(help.standard_output.ends_with("\nThe manual page: man brimtag\n"));
    const process_result version = run({"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.standard_output,
              "BrimTag 0.9.0\n"
              "Copyright (C) 2026 the BrimTag developers\n"
              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(folder_listing(dst()), "");
}

// --version is answered when it is the sole argument. Among others it counts as a target folder,
// like any text after a dash, and the later -p takes its place.
TEST_F(Batch, HelpAmongOtherArgumentsIsAnIgnoredFolder) {
    const process_result result = run({"--version", "{src}/a.txt", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, done);
    EXPECT_EQ(folder_listing(dst()), "a0.txt");
}

TEST_F(Batch, SettingsAndCaptionFilesAreNeitherReadNorWritten) {
    const std::string settings_folder = home_ / "config/BrimTag";
    // Each setting would be visible if it were read: a counter five digits wide, the text "front"
    // in the name, or a copy that lands in the source folder.
    const std::string settings =
        "[BrimTag]\r\nAddText_Figure=5\r\nPath_To=" + src() + "\r\n[AddText_Front]\r\n0=front\r\n";
    write_file(settings_folder + "/brimtag.ini", settings);
    // Taken before the runs, so that a rewrite with the very same bytes is noticed too.
    const std::filesystem::file_time_type written =
        std::filesystem::last_write_time(settings_folder + "/brimtag.ini");

    // A portable copy of the program, with its own settings beside it.
    const std::string portable = work_ / "portable";
    std::filesystem::create_directories(portable);
    std::filesystem::copy_file(testing::brimtag_executable(), portable + "/brimtag");
    write_file(portable + "/brimtag.ini", settings);

    for (const std::string& program :
         {std::string(testing::brimtag_executable()), portable + "/brimtag"}) {
        // Both programs copy into the same folder, so the second one finds a0.txt taken and makes
        // a1.txt.
        const process_result result = run({"{src}/a.txt", "-p{dst}"}, program);
        EXPECT_EQ(result.exit_status, 0) << program;
    }
    // The counter width of the settings (5) was not used.
    EXPECT_EQ(folder_listing(dst()), "a0.txt a1.txt");
    EXPECT_EQ(read_file(settings_folder + "/brimtag.ini"), settings);
    EXPECT_EQ(std::filesystem::last_write_time(settings_folder + "/brimtag.ini"), written);
    // The folder listings reveal any further file that a run might have left beside the settings.
    EXPECT_EQ(folder_listing(settings_folder), "brimtag.ini");
    EXPECT_EQ(read_file(portable + "/brimtag.ini"), settings);
    EXPECT_EQ(folder_listing(portable), "brimtag brimtag.ini");
}

// The test plays the first instance by holding the lock itself while the program runs.
TEST_F(Batch, SecondInstanceSaysWhyAndCopiesNothing) {
    const std::string lock_path = instance_lock_path("brimtag");
    ASSERT_FALSE(lock_path.empty());
    // Close-on-exec keeps the started programs from inheriting the descriptor, since an inherited
    // one would keep the lock alive after the close below.
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // Without LOCK_NB the test would hang here, and not fail, if the lock were already held.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const process_result held = run({"{src}/a.txt", "-p{dst}"});
    // Status 3 sets this case apart from failed copies, which give 1, and from a figure out of
    // range, which gives 2.
    EXPECT_EQ(held.exit_status, 3);
    EXPECT_EQ(held.standard_output, "");
    EXPECT_EQ(held.standard_error,
              "brimtag: another brimtag is running for this user; nothing was copied "
              "(exit status 3)\n");
    EXPECT_EQ(folder_listing(dst()), "");
    // --help and --version copy nothing: they answer all the same.
    const process_result help = run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.standard_output.rfind("Usage: brimtag", 0), 0u) << help.standard_output;
    EXPECT_EQ(run({"--version"}).standard_output.rfind("BrimTag 0.9.0\n", 0), 0u);
    ::close(lock);
    // Once the other instance is gone the same command runs.
    EXPECT_EQ(run({"{src}/a.txt", "-p{dst}"}).exit_status, 0);
    EXPECT_EQ(folder_listing(dst()), "a0.txt");
}

} // namespace
} // namespace brimtag
