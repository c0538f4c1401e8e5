// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of many files killed by SIGKILL in the middle of its run: its journal is still
// readable, names only files the run made, and an undo takes back all of them but at most
// the one whose name was taken in the moment of the kill.

#include "journal/journal_reader.h"
#include "journal/journal_store.h"
#include "tests/faults/faults_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int source_count = 3000;

using KilledRun = faults_test;

std::set<std::string> copies_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "keep.txt" && name.rfind(".brimtag-", 0) != 0) {
            names.insert(name);
        }
    }
    return names;
}

TEST_F(KilledRun, AnUndoAfterSigkillTakesBackEveryFileTheJournalNames) {
    const std::string target = work("dst");
    fs::create_directories(target);
    write_file(target + "/keep.txt", "not the run's");
    {
        running_program running = start(many_sources_into(target, source_count));
        ASSERT_TRUE(running.started());
        bool ended = false;
        while (!ended && copies_in(target).size() < 100) {
            ended = running.wait_for(milliseconds(1)).has_value();
        }
        ASSERT_FALSE(ended) << "the run ended before it could be killed";
        running.signal(SIGKILL);
        ASSERT_TRUE(running.wait_for(std::chrono::seconds(30)));
    }

    const std::string journal = journal_folder_path() + "/run-000001.journal";
    const journal_reading reading = read_journal(read_file(journal));
    ASSERT_TRUE(reading.journal) << reading.problem;
    EXPECT_FALSE(reading.journal->ended);
    ASSERT_EQ(reading.journal->folders.size(), 1u);
    std::set<std::string> journaled;
    for (const journal_entry& entry : reading.journal->folders[0].files) {
        // Its change time too: the journal read it after the name was given.
        file_identity now;
        mode_t mode = 0;
        ASSERT_TRUE(read_identity(AT_FDCWD, (target + "/" + entry.name).c_str(), now, mode))
            << "the journal names a file the run did not make: " << entry.name;
        EXPECT_EQ(now, entry.identity) << entry.name;
        journaled.insert(entry.name);
    }
    const std::set<std::string> made = copies_in(target);
    EXPECT_GE(journaled.size() + 1, made.size()) << "more than one copy is missing in the journal";

    const batch_run undo = run_batch({"--undo"});
    EXPECT_TRUE(undo.exited_with(0)) << undo.output;
    EXPECT_EQ(undo.output,
              "BrimTag undo done: " + std::to_string(journaled.size()) + " removed, 0 kept\n");
    EXPECT_LE(copies_in(target).size(), 1u);
    EXPECT_EQ(read_file(target + "/keep.txt"), "not the run's");
    std::printf("figure: killed after %zu of %d copies; %zu journaled\n", made.size(), source_count,
                journaled.size());
}

} // namespace
} // namespace brimtag::testing
