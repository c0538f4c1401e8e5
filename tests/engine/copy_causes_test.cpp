// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file was not copied reaches the copy observer, with the names and the system's
// answer it speaks of; the error lines stay those the other tests check.

#include "engine/error_lines.h"
#include "tests/engine/engine_fixture.h"

#include <cerrno>
#include <filesystem>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using CopyCauses = EngineTest;

// Makes copies fail in many ways and checks what the observer is told: source, cause, system error
// and the names concerned. The tests set the engine's global options, call Copy_OneFile or
// Copy_FileList, and read the events that an outcome_watch in scope gathers in its taken and
// failures lists. Because the options are global, the table test restores the program state before
// each row. The list test also ties each failure to its place among the error lines, and the last
// test checks the order in which nested watches are called.
TEST_F(CopyCauses, EveryKindOfRefusalNamesItsCause) {
    struct row {
        const char* what;
        std::function<void()> arrange; // the state is fresh before each row
        std::string source;            // empty: a new "y.txt"
        copy_cause cause;
        // Rows that leave this out expect a cause without any system error beside it.
        int error = 0;
        std::string first_name = {};
        std::string last_name = {};
    };
    // Never created, so it can stand for either missing folder.
    const std::string gone = work_ / "gone";
    const std::vector<row> rows{
        {"missing source", {}, source("none.txt"), copy_cause::source_vanished, ENOENT},
        {"source is a folder", {}, from(), copy_cause::source_not_file},
        {"source is a device", {}, "/dev/null", copy_cause::source_not_file},
        {"missing source folder", [&] { va_str_Path_From = gone; }, "",
         copy_cause::source_folder_gone, ENOENT},
        {"missing target folder", [&] { va_str_Path_To = gone; }, "",
         copy_cause::target_folder_gone, ENOENT},
        {"no target folder", [] { va_str_Path_To.clear(); }, "", copy_cause::nothing_to_copy},
        {"slash in the front text",
         [] {
             // The name is put together as y, a/b, 0 and .txt, and the refused name is reported
             // whole.
             va_bln_Use_Front = true;
             va_str_AddText_Front = "a/b";
         },
         "", copy_cause::front_text_holds_slash, 0, "ya/b0.txt"},
        {"slash in the rear text",
         [] {
             // The rear text follows the counter: y, 0, /.. and .txt give y0/...txt.
             va_bln_Use_Rear = true;
             va_str_AddText_Rear = "/..";
         },
         "", copy_cause::rear_text_holds_slash, 0, "y0/...txt"},
        {"name too long",
         [] {
             // The name comes to 1 + 300 + 1 + 4 = 306 bytes, more than the 255 a file name may
             // have.
             va_bln_Use_Front = true;
             va_str_AddText_Front = std::string(300, 'a');
         },
         "", copy_cause::name_not_plain, ENAMETOOLONG, "y" + std::string(300, 'a') + "0.txt"},
        {"a figure no name can hold", [] { va_num_AddText_Figure = 300; }, "",
         copy_cause::counter_unusable},
        {"every counter name taken",
         [this] {
             // One digit allows ten names. All are taken, so the first and last names tried are
             // y0.txt and y9.txt.
             va_num_AddText_Figure = 1;
             for (char digit = '0'; digit <= '9'; ++digit) {
                 write_file(target(std::string("y") + digit + ".txt"), "taken");
             }
         },
         "", copy_cause::names_taken, 0, "y0.txt", "y9.txt"},
        {"the date-time name taken",
         [this] {
             // The date-time kind has a single name to try, which is therefore both the first and
             // the last one.
             va_num_AddText_Type = add_text_type::date_time;
             va_str_DateTimeStrings = "T";
             write_file(target("yT.txt"), "taken");
         },
         "", copy_cause::names_taken, 0, "yT.txt", "yT.txt"},
        {"a source that cannot be read", {}, "/proc/self/mem", copy_cause::system_error, EIO},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The order matters: arrange runs last, since it overrides the target path set here and
        // puts files into the folder that is emptied here.
        reset_program_state();
        Init_Tables();
        va_str_Path_To = to();
        fs::remove_all(to());
        fs::create_directory(to());
        // Calling an empty std::function throws, and several rows have nothing to arrange.
        if (r.arrange) {
            r.arrange();
        }
        const std::string path = r.source.empty() ? make_source("y.txt") : r.source;
        // A new watch for each row, installed after the set-up, so that it holds this copy's
        // events only.
        outcome_watch watch;
        EXPECT_FALSE(Copy_OneFile(path));
        ASSERT_EQ(watch.failures.size(), 1u);
        const copy_failure& why = watch.failures[0].why;
        EXPECT_EQ(watch.failures[0].source, path);
        EXPECT_EQ(why.cause, r.cause);
        EXPECT_EQ(why.error.value(), r.error) << why.error.message();
        EXPECT_EQ(why.first_name, r.first_name);
        EXPECT_EQ(why.last_name, r.last_name);
        EXPECT_TRUE(watch.taken.empty());
    }
}

// Each file not copied is told with the index of its last error line, so that a reason is
// put beside its own line whatever the other lines hold; an entry passed over has none.
TEST_F(CopyCauses, ARunTellsEachNameTakenEachEntrySkippedAndWhereEachLineStands) {
    const std::string a = make_source("a.txt");
    const std::string y = make_source("y.txt");
    // With one digit, y.txt has just the ten names taken below and must fail, while a.txt still
    // finds free ones.
    va_num_AddText_Figure = 1;
    for (char digit = '0'; digit <= '9'; ++digit) {
        write_file(target(std::string("y") + digit + ".txt"), "taken");
    }
    fs::create_directory(source("folder"));
    // The reset leaves one empty element at index 0, so the paths appended below start at index 1.
    va_var_FileList.reset_to_one_empty();
    for (const std::string& path :
         {a, source("folder"), source("none.txt"), std::string("/proc/self/mem"), y, a}) {
        va_var_FileList.append(path);
    }
    outcome_watch watch;
    // True means that the run reached the end of the list, not that every entry was copied.
    EXPECT_TRUE(Copy_FileList());
    EXPECT_EQ(watch.taken, (std::vector<std::string>{"a0.txt", "a1.txt"}));
    // The unreadable file gives two lines, at indices 1 and 2. For y.txt no name was free, so it
    // gives only the run's own line, at index 3.
    EXPECT_EQ(error_lines(),
              (std::vector<std::string>{std::string(error_file_copy),
                                        cant_copy_line("/proc/self/mem"), cant_copy_line(y)}));
    struct told {
        std::string source;
        copy_cause cause;
        int error_line;
    };
    // The index told for /proc/self/mem is 2, its last line, and not the 1 of its FileCopy line.
    // The entries with 0 were passed over and have no line.
    const std::vector<told> expected{{source("folder"), copy_cause::source_not_file, 0},
                                     {source("none.txt"), copy_cause::source_vanished, 0},
                                     {"/proc/self/mem", copy_cause::system_error, 2},
                                     {y, copy_cause::names_taken, 3}};
    ASSERT_EQ(watch.failures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].source);
        EXPECT_EQ(watch.failures[i].source, expected[i].source);
        EXPECT_EQ(watch.failures[i].why.cause, expected[i].cause);
        EXPECT_EQ(watch.failures[i].error_line, expected[i].error_line);
    }

    // On its own, a copy points at its "ERROR can't FileCopy" line, or at none.
    va_var_ErrorList.reset_to_one_empty();
    watch.failures.clear();
    EXPECT_FALSE(Copy_OneFile("/proc/self/mem"));
    // The list still holds the line of the copy before, but this failure added none, so it must
    // report 0 rather than that older line.
    EXPECT_FALSE(Copy_OneFile(y));
    ASSERT_EQ(watch.failures.size(), 2u);
    EXPECT_EQ(watch.failures[0].error_line, 1);
    EXPECT_EQ(watch.failures[1].error_line, 0);
}

TEST_F(CopyCauses, EveryScopeInstalledHearsTheEventsInnermostFirst) {
    std::vector<std::string> heard;
    const name_watch outer(
        [&](const std::string&, const std::string&) { heard.push_back("outer"); });
    {
        const name_watch inner(
            [&](const std::string&, const std::string&) { heard.push_back("inner"); });
        EXPECT_TRUE(Copy_OneFile(make_source("n.txt")));
    }
    // The inner watch ended with its block, so only the outer one hears this copy.
    EXPECT_TRUE(Copy_OneFile(make_source("n.txt")));
    EXPECT_EQ(heard, (std::vector<std::string>{"inner", "outer", "outer"}));
}

} // namespace
} // namespace brimtag::testing
