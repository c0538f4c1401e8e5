// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_format.h"
#include "tests/journal/journal_fixture.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <stdio.h> // renameat2
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using UndoRun = JournalTest;

// Undoes runs in real folders and checks what is removed, what is kept and the reason given. A
// test leaves a journal through run_creating or plant_journal, perhaps changes the target folder,
// asks find_undo_candidate for its state and gives a ready candidate to undo_run. A copy is
// expected to go only while it still matches its journal line. Where the journal itself is
// refused, the test stops at the candidate and checks that the victim is still there. The steps
// share only what is on disk, so loops over rows clear what the next row must not meet.
file_identity identity_at(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return identity_of(info);
}

TEST_F(UndoRun, RemovesOnlyTheCopiesThatAreStillTheSameAndSaysWhyTheOthersStay) {
    struct row {
        const char* what;
        void (*change)(const std::string& out, const std::string& work);
        const char* kept;      // the line for x.txt; "" when it is removed
        const char* remaining; // what the target folder holds after the undo
    };
    const std::vector<row> rows{
        {"untouched", [](const std::string&, const std::string&) {}, "", ""},
        {"edited",
         [](const std::string& out, const std::string&) { write_file(out + "/x.txt", "edited"); },
         "changed since the copy", "x.txt"},
        {"touched",
         [](const std::string& out, const std::string&) {
             // The content stays the same and only the time moves by an hour, which is enough to
             // keep the file.
             fs::last_write_time(out + "/x.txt",
                                 fs::last_write_time(out + "/x.txt") + std::chrono::hours(1));
         },
         "changed since the copy", "x.txt"},
        {"renamed",
         [](const std::string& out, const std::string&) {
             // y.txt is still the very file that was copied, but the undo looks only under the
             // recorded name and does not search for it.
             fs::rename(out + "/x.txt", out + "/y.txt");
         },
         "no longer there", "y.txt"},
        {"removed", [](const std::string& out, const std::string&) { fs::remove(out + "/x.txt"); },
         "no longer there", ""},
        {"replaced by a symlink to itself moved away",
         [](const std::string& out, const std::string& work) {
             // The recorded file is still reachable through the link, with its old inode, size and
             // time. A check that followed links would find a match, so the entry itself has to be
             // looked at.
             fs::rename(out + "/x.txt", work + "/moved.txt");
             fs::create_symlink(work + "/moved.txt", out + "/x.txt");
         },
         "changed since the copy", "x.txt"},
        {"replaced by an equal file",
         [](const std::string& out, const std::string&) {
             // As an editor saves: a new file renamed over the old one.
             const auto time = fs::last_write_time(out + "/x.txt");
             // The content is the same five bytes and the time is copied over, so size and time
             // match. Both files exist at once before the rename, so the new one is bound to have
             // another inode.
             write_file(out + "/x.txt.new", "x.txt");
             fs::last_write_time(out + "/x.txt.new", time);
             fs::rename(out + "/x.txt.new", out + "/x.txt");
         },
         "changed since the copy", "x.txt"},
        {"edited, then given back its size and time",
         [](const std::string& out, const std::string&) {
             const auto time = fs::last_write_time(out + "/x.txt");
             // "MINE!" has five bytes like "x.txt", and the next line puts the time back. What
             // still differs is the change time, which the kernel moves on at each such step and
             // which a program cannot set to a chosen value.
             write_file(out + "/x.txt", "MINE!");
             fs::last_write_time(out + "/x.txt", time);
         },
         "changed since the copy", "x.txt"},
        {"removed and made anew with its size and time, maybe at its inode",
         [](const std::string& out, const std::string&) {
             const auto time = fs::last_write_time(out + "/x.txt");
             // The file system may give the freed inode number to the new file. Device, inode,
             // size and time could then all match, and only the change and birth times are left to
             // tell the two apart.
             fs::remove(out + "/x.txt");
             write_file(out + "/x.txt", "MINE!");
             fs::last_write_time(out + "/x.txt", time);
         },
         "changed since the copy", "x.txt"},
        {"replaced by a folder",
         [](const std::string& out, const std::string&) {
             // The name is taken again, so this counts as changed and not as gone, although a
             // folder stands there now.
             fs::remove(out + "/x.txt");
             fs::create_directory(out + "/x.txt");
         },
         "changed since the copy", "x.txt"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Some rows leave x.txt or y.txt behind. The older journals can stay, because the
        // candidate comes from the newest run.
        fs::remove_all(target());
        fs::create_directories(target());
        // same.txt is left alone in every row, so the undo has to remove it whatever became of
        // x.txt.
        run_creating({"x.txt", "same.txt"});
        r.change(target(), work_.str());
        undo_candidate candidate = find_undo_candidate(journals());
        ASSERT_EQ(candidate.state, undo_candidate::status::ready) << candidate.problem;
        // An empty reason means that x.txt goes along with same.txt, which makes two; otherwise
        // same.txt goes alone.
        const std::size_t removed = std::string(r.kept).empty() ? 2 : 1;
        EXPECT_EQ(candidate.removable, removed);
        // The question before the undo tells the changed and the vanished apart.
        EXPECT_EQ(candidate.changed, std::string(r.kept) == "changed since the copy" ? 1u : 0u);
        EXPECT_EQ(candidate.gone, std::string(r.kept) == "no longer there" ? 1u : 0u);
        // Removable, changed and gone add up to the two files made. For "renamed" that is 1 and 0
        // and 1.
        EXPECT_EQ(candidate.made(), 2u);
        const undo_report report = undo_run(candidate);
        EXPECT_EQ(report.removed, removed);
        if (std::string(r.kept).empty()) {
            EXPECT_TRUE(report.kept.empty());
        } else {
            EXPECT_EQ(kept_lines(report),
                      std::vector<std::string>{"kept '" + in_target("x.txt") + "': " + r.kept});
        }
        EXPECT_EQ(folder_listing(target()), r.remaining);
        EXPECT_TRUE(report.problem.empty()) << report.problem;
    }
    EXPECT_EQ(read_file(work_ / "moved.txt"), "x.txt"); // a symlink's target is never touched
}

TEST_F(UndoRun, AFolderNowReachedThroughASymlinkOrGoneKeepsEverything) {
    run_creating({"a", "b"});
    // The files keep their inodes and can be reached under the recorded path, but now through a
    // symlink. That alone makes both count as changed.
    fs::rename(target(), work_ / "real");
    fs::create_directory_symlink(work_ / "real", target());
    EXPECT_EQ(find_undo_candidate(journals()).changed, 2u);
    undo_report report = undo();
    EXPECT_EQ(report.removed, 0u);
    EXPECT_EQ(kept_lines(report),
              (std::vector<std::string>{"kept '" + in_target("a") + "': changed since the copy",
                                        "kept '" + in_target("b") + "': changed since the copy"}));
    // Listed in the real folder, to show that nothing was removed through the link.
    EXPECT_EQ(folder_listing(work_ / "real"), "a b");

    // This removes the link itself and not the folder behind it.
    fs::remove(target());
    fs::create_directories(target());
    run_creating({"c"});
    fs::remove_all(target());
    // With the whole folder missing, its file counts as gone, not as changed.
    EXPECT_EQ(find_undo_candidate(journals()).gone, 1u);
    report = undo();
    EXPECT_EQ(kept_lines(report),
              std::vector<std::string>{"kept '" + in_target("c") + "': no longer there"});
}

TEST_F(UndoRun, ASecondUndoTakesTheRunBeforeIt) {
    run_creating({"first"});
    run_creating({"second-1", "second-2"});
    EXPECT_EQ(folder_listing(target()), "first second-1 second-2");

    // No run is named here: the undo takes the newest journal that is not undone, so the two files
    // of the second run go first.
    undo_report report = undo();
    EXPECT_EQ(report.removed, 2u);
    EXPECT_EQ(folder_listing(target()), "first");
    report = undo();
    EXPECT_EQ(report.removed, 1u);
    EXPECT_EQ(folder_listing(target()), "");
    // An undone journal stays in the folder under another ending, and that is how the next undo
    // knows to pass over it.
    EXPECT_EQ(journal_names(),
              (std::vector<std::string>{"run-000001.undone", "run-000002.undone"}));
    EXPECT_EQ(find_undo_candidate(journals()).state, undo_candidate::status::nothing_to_undo);

    // A run after the undos is the last one again.
    run_creating({"third"});
    // The undone journals still count for the numbering, so the new one is number 3 and not 1.
    EXPECT_EQ(journal_names().back(), "run-000003.journal");
    EXPECT_EQ(undo().removed, 1u);
}

// A journal written before the change and birth times were kept still undoes its run, by
// what its lines hold, and the report says so.
TEST_F(UndoRun, AJournalOfTheOlderFormatIsComparedAsBeforeAndSaysSo) {
    write_file(in_target("a"), "a");
    write_file(in_target("b"), "b");
    journal_entry b{"b", identity_at(in_target("b"))};
    // The file "b" holds one byte, so a recorded size of 7 cannot match and the file has to stay.
    b.identity.size = 7;
    // Naming the old version for the header and for each line keeps the optional times out of the
    // text, even where the identity holds them.
    plant_journal("run-000001.journal",
                  journal_header_line(target(), journal_version_without_change_times) +
                      journal_file_line({"a", identity_at(in_target("a"))},
                                        journal_version_without_change_times) +
                      journal_file_line(b, journal_version_without_change_times) + "end\n");
    const undo_report report = undo();
    // "a" goes on what format 1 holds: device, inode, size and modification time.
    EXPECT_EQ(report.removed, 1u);
    EXPECT_EQ(folder_listing(target()), "b");
    const std::vector<std::string> lines = undo_report_lines(report);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), older_journal_text);
}

TEST_F(UndoRun, WithoutAnyJournalThereIsNothingToUndo) {
    // Not even the journal folder exists at this point. That counts as nothing to undo and not as
    // a refusal.
    EXPECT_EQ(find_undo_candidate(journals()).state, undo_candidate::status::nothing_to_undo);
}

// A racer swaps an entry of its own with the run's file, over and over, while the undo
// takes the run back: a file of its own on even rounds, a symlink to a file outside the
// folder on odd ones. Whatever the timing, the undo never removes the racer's entry: it is
// still in the folder, under one of the two names or under the one the report gives.
TEST_F(UndoRun, ARacerSwappingItsOwnEntryInLosesNothing) {
    constexpr int rounds = 400;
    // The victims lie outside the target, which is emptied in every round, so they are still there
    // to be counted at the end.
    fs::create_directories(work_ / "victims");
    int lost = 0;
    for (int round = 0; round < rounds; ++round) {
        fs::remove_all(target());
        fs::create_directories(target());
        run_creating({"n"});
        const std::string aside = in_target("aside");
        const std::string victim = work_ / ("victims/" + std::to_string(round));
        if (round % 2 == 0) {
            write_file(aside, "racer");
        } else {
            write_file(victim, "victim");
            fs::create_symlink(victim, aside);
        }
        // The candidate is found before the racer starts. After that the run's file might already
        // be swapped away, and the state could not be relied on to be ready.
        undo_candidate candidate = find_undo_candidate(journals());
        ASSERT_EQ(candidate.state, undo_candidate::status::ready) << candidate.problem;
        std::atomic<bool> stop{false};
        // RENAME_EXCHANGE swaps the two names in one step, so neither is missing in between. Once
        // the undo has taken one name away the call fails, and the loop just goes on trying.
        std::thread racer([&] {
            while (!stop) {
                ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, in_target("n").c_str(),
                            RENAME_EXCHANGE);
            }
        });
        const undo_report report = undo_run(candidate);
        stop = true;
        // The racer must have stopped before the folder is listed, or an entry could move during
        // the search and seem lost.
        racer.join();
        bool found = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(target())) {
            // The racer's entry is known by what it is and not by its name, which depends on the
            // timing. In even rounds the symlink test comes first, so read_file does not follow a
            // link.
            found =
                found || (round % 2 == 0 ? !entry.is_symlink() && read_file(entry.path()) == "racer"
                                         : entry.is_symlink());
        }
        lost += found ? 0 : 1;
        for (const kept_file& kept : report.kept) {
            // exists follows links, so a symlink is asked for first and counts even if its target
            // were gone.
            EXPECT_TRUE(fs::is_symlink(kept.path) || fs::exists(kept.path)) << kept_line(kept);
        }
    }
    EXPECT_EQ(lost, 0) << "of " << rounds << " rounds";
    // Only odd rounds write a victim, which makes 200 in 400 rounds. All of them must be left, so
    // no link was followed to remove one.
    EXPECT_EQ(std::distance(fs::directory_iterator(work_ / "victims"), fs::directory_iterator()),
              rounds / 2);
}

// Each journal below would, if it were acted on, remove the victim; each is refused whole.
TEST_F(UndoRun, DamagedAndHostileJournalsAreRefusedAndRemoveNothing) {
    write_file(in_target("victim"), "keep me");
    // "sub" has to exist so that the path "sub/.." in a row below really leads back to the target
    // folder.
    fs::create_directories(in_target("sub"));
    // The lines carry the victim's true identity, so a failed match cannot be what spares it. Only
    // the refusal of the journal can.
    const file_identity victim = identity_at(in_target("victim"));
    const std::string victim_line = journal_file_line({"victim", victim});
    const std::string good = journal_header_line(target()) + victim_line;
    struct row {
        const char* what;
        std::string text;
        const char* problem;
    };
    const std::vector<row> rows{
        {"cut off", good + "file other 1 2 3 4.0", "cut off inside its last line"},
        {"garbage",
         "\x7F"
         "ELF\x02\x01\x01\n" +
             victim_line,
         "line 1: no run journal header"},
        {"\"..\" in the folder", journal_header_line(in_target("sub") + "/..") + victim_line,
         "a folder that is not an absolute path"},
        {"\"/\" in a name",
         journal_header_line(fs::path(target()).parent_path().string()) +
             journal_file_line({"out/victim", victim}),
         "a name that is no plain file name"},
        {"a line after the end", good + "end\n" + victim_line, "line 4: a line after the end"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(journals());
        // plant_journal gives the folder and the file modes that are accepted, so the refusal has
        // to come from the text.
        plant_journal("run-000001.journal", r.text);
        const undo_candidate candidate = find_undo_candidate(journals());
        EXPECT_EQ(candidate.state, undo_candidate::status::refused);
        EXPECT_NE(candidate.problem.find(journals() + "/run-000001.journal' is refused"),
                  std::string::npos)
            << candidate.problem;
        EXPECT_NE(candidate.problem.find(r.problem), std::string::npos) << candidate.problem;
        EXPECT_NE(candidate.problem.find("nothing was removed"), std::string::npos);
        EXPECT_EQ(read_file(in_target("victim")), "keep me");
    }
}

TEST_F(UndoRun, AJournalOrJournalFolderThatOthersCouldHavePlantedIsRefused) {
    write_file(in_target("victim"), "keep me");
    // There is no end line, yet this is a readable journal: that of a stopped run, whose files can
    // still be undone. What gets it refused below is how it is stored.
    const std::string good = journal_header_line(target()) +
                             journal_file_line({"victim", identity_at(in_target("victim"))});
    // This copy gets mode 0600, so in the two symlink rows the file behind the link is in order
    // and the link is the only fault.
    write_file(work_ / "elsewhere/run-000001.journal", good);
    ::chmod((work_ / "elsewhere/run-000001.journal").c_str(), 0600);
    struct row {
        const char* what;
        void (*plant)(const std::string& journals, const std::string& elsewhere);
        const char* problem;
    };
    const std::vector<row> rows{
        {"the folder a symlink",
         [](const std::string& journals, const std::string& elsewhere) {
             fs::create_directory_symlink(elsewhere, journals);
         },
         "is a symlink or no folder"},
        {"the journal a symlink",
         [](const std::string& journals, const std::string& elsewhere) {
             fs::create_directories(journals);
             fs::create_symlink(elsewhere + "/run-000001.journal",
                                journals + "/run-000001.journal");
         },
         "it is a symlink"},
        {"the journal writable by others",
         [](const std::string& journals, const std::string& elsewhere) {
             fs::create_directories(journals);
             // The content is copied unchanged; the write bits for group and others are all that
             // is wrong here.
             fs::copy_file(elsewhere + "/run-000001.journal", journals + "/run-000001.journal");
             ::chmod((journals + "/run-000001.journal").c_str(), 0666);
         },
         "other users may write to it"},
        {"the folder writable by others",
         [](const std::string& journals, const std::string& elsewhere) {
             // The folder's mode is set by chmod after it is made, because the umask would take
             // write bits from a new folder.
             fs::create_directories(journals);
             fs::copy_file(elsewhere + "/run-000001.journal", journals + "/run-000001.journal");
             ::chmod(journals.c_str(), 0777);
         },
         "may be written by other users"},
        {"a fifo",
         [](const std::string& journals, const std::string&) {
             // Opening a fifo for reading normally waits for a writer, and none comes here. The
             // refusal has to be reached without such a wait, or the test would hang.
             fs::create_directories(journals);
             ::mkfifo((journals + "/run-000001.journal").c_str(), 0600);
         },
         "it is no regular file"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // After the first row this name is a symlink. remove_all takes away the link and leaves
        // the folder behind it, which later rows still copy from.
        fs::remove_all(journals());
        r.plant(journals(), work_ / "elsewhere");
        const undo_candidate candidate = find_undo_candidate(journals());
        EXPECT_EQ(candidate.state, undo_candidate::status::refused);
        EXPECT_NE(candidate.problem.find(r.problem), std::string::npos) << candidate.problem;
        EXPECT_EQ(read_file(in_target("victim")), "keep me");
    }
}

// A copy of the in-place way has two lines: one before its first byte, one when it is
// whole. The run made one file all the same.
TEST_F(UndoRun, ACopyWrittenInPlaceCountsOnceInWhatTheRunMade) {
    fs::create_directories(target());
    write_file(in_target("x.txt"), "x");
    // Both entries carry the same name and identity and differ only in the partial flag, as the
    // two lines of one copy do.
    journal_entry partial{"x.txt", identity_at(in_target("x.txt")), true};
    journal_entry whole = partial;
    whole.partial = false;
    plant_journal("run-000001.journal", journal_header_line(target()) + journal_file_line(partial) +
                                            journal_file_line(whole));
    const undo_candidate candidate = find_undo_candidate(journals());
    ASSERT_EQ(candidate.state, undo_candidate::status::ready) << candidate.problem;
    // Two lines and one file: counting lines would give 2 here.
    EXPECT_EQ(candidate.made(), 1u);
    EXPECT_EQ(candidate.removable, 1u);
}

} // namespace
} // namespace brimtag::testing
