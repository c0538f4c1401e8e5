// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/error_lines.h"
#include "tests/engine/engine_fixture.h"

#include <filesystem>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using CopyFileList = EngineTest;

// Runs Copy_FileList over lists of paths and checks which entries are copied, which error lines
// appear and what ends a run early. Each list begins with an empty element at index 0, and the
// paths follow from index 1. A file that cannot be copied gives its line and the run goes on; only
// trouble with the list or with the file test itself makes the run return false with the run line.
// Two tests swap the list in the middle of a run through a yield hook, using the shared
// replacement and replaced, which they set before installing it.
void list_files(const std::vector<std::string>& paths) {
    va_var_FileList.reset_to_one_empty();
    for (const std::string& path : paths) {
        va_var_FileList.append(path);
    }
}

TEST_F(CopyFileList, AListOfOnlyTheEmptyFirstElementCopiesNothing) {
    EXPECT_TRUE(Copy_FileList());
    // upper() is the highest index, so 0 means that the list holds only its empty first element
    // and no line was added.
    EXPECT_EQ(va_var_ErrorList.upper(), 0);
    EXPECT_EQ(folder_listing(to()), "");
}

TEST_F(CopyFileList, SkipsEmptyFoldersAndMissingAndCopiesRepeatsTwice) {
    const std::string a = make_source("a.txt", "A");
    const std::string b = make_source("b.txt", "B");
    ::mkfifo(source("fifo").c_str(), 0600);
    // Only the two a entries and b are regular files; the others are passed over without a line.
    // The second a finds a0.txt taken and becomes a1.txt.
    list_files({"", a, from(), "", source("missing.txt"), source("fifo"), a, b});
    EXPECT_TRUE(Copy_FileList());
    EXPECT_TRUE(error_lines().empty());
    EXPECT_EQ(folder_listing(to()), "a0.txt a1.txt b0.txt");
    EXPECT_EQ(read_file(target("a1.txt")), "A");
    EXPECT_EQ(va_var_FileList.upper(), 8) << "the run leaves the list as it was";
}

TEST_F(CopyFileList, ARepeatedDateTimeNameFailsTheSecondTime) {
    const std::string a = make_source("a.txt");
    va_num_AddText_Type = add_text_type::date_time;
    // The colons are replaced by underscores in the name, so both copies ask for a15_03_01.txt.
    va_str_DateTimeStrings = "15:03:01";
    list_files({a, a});
    EXPECT_TRUE(Copy_FileList());
    EXPECT_EQ(folder_listing(to()), "a15_03_01.txt");
    EXPECT_EQ(error_lines(), std::vector<std::string>{cant_copy_line(a)});
}

TEST_F(CopyFileList, FilesWithoutAFreeNameGiveOneLineEachInListOrder) {
    const std::string first = make_source("f.txt");
    const std::string second = make_source("s.txt");
    // One digit gives each source ten names, and the loop below takes all of them.
    va_num_AddText_Figure = 1;
    for (int n = 0; n < 10; ++n) {
        write_file(target("f" + std::to_string(n) + ".txt"), "taken");
        write_file(target("s" + std::to_string(n) + ".txt"), "taken");
    }
    list_files({first, second});
    EXPECT_TRUE(Copy_FileList());
    EXPECT_EQ(va_var_ErrorList[0], "");
    // The wording is spelled out here instead of being built by cant_copy_line, so this pins the
    // text of the line itself.
    EXPECT_EQ(error_lines(), (std::vector<std::string>{"can't Copy [" + first + "]",
                                                       "can't Copy [" + second + "]"}));
}

TEST_F(CopyFileList, AFailedCopyIsFollowedByItsLineAndTheRunGoesOn) {
    // A base name that leaves no room for the counter: this file fails, the others fit.
    const std::string too_long = make_source(std::string(251, 'l') + ".txt");
    const std::string before = make_source("before.txt");
    const std::string after = make_source("after.txt");
    list_files({before, too_long, after});
    EXPECT_TRUE(Copy_FileList());
    // The source's name has 251 + 4 = 255 bytes, and one counter digit makes 256. The copy's own
    // line comes first, then the line the run adds for the file.
    EXPECT_EQ(error_lines(),
              (std::vector<std::string>{std::string(error_file_copy), cant_copy_line(too_long)}));
    EXPECT_EQ(folder_listing(to()), "after0.txt before0.txt");
}

TEST_F(CopyFileList, AnEmptyOrMissingTargetFolderFailsEveryFileWithoutTheFileCopyLine) {
    const std::string a = make_source("a.txt");
    const std::string b = make_source("b.txt");
    list_files({a, b});
    for (const std::string& folder : {std::string(), work_ / "gone"}) {
        // Without this the lines of the first folder would still stand in the list when the second
        // is checked.
        va_var_ErrorList.reset_to_one_empty();
        va_str_Path_To = folder;
        EXPECT_TRUE(Copy_FileList());
        EXPECT_EQ(error_lines(), (std::vector<std::string>{cant_copy_line(a), cant_copy_line(b)}));
    }
}

// A handler that runs during the run's yields and replaces the file list.
std::vector<std::string> replacement;
// Limits the hook to one swap; later yields would otherwise rebuild the list again and again.
bool replaced = false;

void replace_list_once() {
    // The hook runs at every yield, and a0.txt in the target folder tells it that the first entry
    // is done. The swap thus falls into the work on the second entry.
    if (!replaced && entry_exists(va_str_Path_To + "/a0.txt")) {
        replaced = true;
        list_files(replacement);
    }
}

TEST_F(CopyFileList, AListShortenedDuringTheRunEndsItWithTheRunLine) {
    const std::string a = make_source("a.txt");
    const std::string b = make_source("b.txt");
    const std::string c = make_source("c.txt");
    replacement = {a}; // indices 0 and 1 only
    replaced = false;
    set_yield_hook(&replace_list_once);
    list_files({a, b, c});
    EXPECT_FALSE(Copy_FileList());
    EXPECT_TRUE(replaced);
    // b was being searched when the list changed: its copy is made; index 3 no longer
    // exists, which ends the run.
    EXPECT_EQ(folder_listing(to()), "a0.txt b0.txt");
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_run)});
}

TEST_F(CopyFileList, AListReplacedDuringTheRunIsReadAtTheOldIndices) {
    const std::string a = make_source("a.txt");
    const std::string b = make_source("b.txt");
    const std::string x = make_source("x.txt");
    const std::string y = make_source("y.txt");
    // These become indices 1 to 5. The run is already past index 1 and busy with index 2 at the
    // swap, so the first two are never read and y.txt is not copied.
    replacement = {x, y, x, y, x};
    replaced = false;
    set_yield_hook(&replace_list_once);
    list_files({a, b, b});
    EXPECT_TRUE(Copy_FileList());
    // Index 3 now holds x; the bounds were taken at the start (0 to 3), so the longer
    // list's tail is never visited.
    EXPECT_EQ(folder_listing(to()), "a0.txt b0.txt x0.txt");
    EXPECT_TRUE(error_lines().empty());
}

TEST_F(CopyFileList, AListThatWasNeverBuiltEndsTheRun) {
    // Unlike a reset list, this one lacks even the empty first element, and the run must not take
    // it for a list with nothing to do.
    va_var_FileList = {};
    EXPECT_FALSE(Copy_FileList());
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_run)});
}

TEST_F(CopyFileList, AFileTestThatCannotAnswerEndsTheRun) {
    if (running_as_root()) { // root searches every folder whatever its mode
        run_as_unprivileged_user();
        return;
    }
    const std::string a = make_source("a.txt");
    const std::string hidden = work_ / "closed";
    write_file(hidden + "/h.txt", "h");
    ::chmod(hidden.c_str(), 0);
    list_files({a, hidden + "/h.txt", a});
    // Nothing can be learned about a file in a folder that may not be searched, which differs from
    // a missing file that is passed over. The run stops there, so the last entry never makes an
    // a1.txt.
    EXPECT_FALSE(Copy_FileList());
    EXPECT_EQ(folder_listing(to()), "a0.txt");
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_run)});
}

// The reports, with the source text kept: it is valid only during the hook's call.
std::vector<std::pair<copy_progress, std::string>> reports;

TEST_F(CopyFileList, ReportsWhichEntryOfHowManyIsBeingCopied) {
    const std::string a = make_source("a.txt", "aaaa");
    const std::string b = make_source("b.txt", "bb");
    list_files({a, "", b});
    reports.clear();
    const progress_watch watch([](const copy_progress& report) {
        reports.emplace_back(report, std::string(report.source));
    });
    EXPECT_TRUE(Copy_FileList());
    ASSERT_FALSE(reports.empty());
    // The index and the count are those of the list, empty entries included: a is 1 of 3 and b is
    // 3 of 3, although only two files are copied.
    EXPECT_EQ(reports.front().first.file_index, 1);
    EXPECT_EQ(reports.front().first.file_count, 3);
    EXPECT_EQ(reports.front().second, a);
    EXPECT_EQ(reports.back().first.file_index, 3);
    EXPECT_EQ(reports.back().second, b);
    // The last report of a file shows it complete, here with the two bytes of b.
    EXPECT_EQ(reports.back().first.bytes_done, 2u);
    EXPECT_EQ(reports.back().first.bytes_total, 2u);
}

} // namespace
} // namespace brimtag::testing
