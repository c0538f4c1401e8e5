// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_engine.h"
#include "journal/journal_reader.h"
#include "journal/journal_writer.h"
#include "journal/journaled_run.h"
#include "state/mod_brimtag.h"
#include "tests/journal/journal_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using JournalWriter = JournalTest;

// Drives journal_writer, directly and through journaled_run around real copies, then reads the
// journals back from disk and compares them with the files in the target folder. Names are
// recorded through an open descriptor of their folder, finish closes the run, and take_failure is
// asked after that. read_back uses the real reader, so a journal that it refuses fails the test as
// well. The tests that copy work on the program's global state and reset it before and after.
mode_t mode_of(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // The mask keeps the permission, set-id and sticky bits and drops the file type, so the result
    // compares directly with a value such as 0700.
    return info.st_mode & 07777;
}

run_journal read_back(const std::string& path) {
    const journal_reading reading = read_journal(read_file(path));
    EXPECT_TRUE(reading.journal) << reading.problem;
    // A refused journal has already failed the test here; the empty one lets the caller go on
    // without reading a missing value.
    return reading.journal.value_or(run_journal{});
}

// Holds the folder's descriptor open for as long as a test records names in it, and closes it at
// the end of the scope.
class open_folder {
public:
    // O_PATH gives a descriptor that stands for the folder without opening it for reading, and
    // O_DIRECTORY makes the open fail on anything else.
    explicit open_folder(const std::string& path)
        : fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~open_folder() { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_;
};

TEST_F(JournalWriter, ARunThatCreatesNothingLeavesNoJournal) {
    journal_writer writer(journals());
    writer.finish();
    // Not even the folder is there: the journal is made at the first recorded file and not when
    // the writer is constructed.
    EXPECT_FALSE(entry_exists(journals()));
    EXPECT_FALSE(writer.take_failure());
}

TEST_F(JournalWriter, EachFileIsOnDiskWhenRecordedAndTheEndWhenTheRunEnds) {
    write_file(in_target("a b.txt"), "first");
    write_file(in_target("c.txt"), "second");
    const open_folder folder(target());
    journal_writer writer(journals());
    writer.record(target(), folder.fd(), "a b.txt");
    EXPECT_EQ(journal_names(), std::vector<std::string>{"run-000001.journal"});
    EXPECT_EQ(writer.path(), journals() + "/run-000001.journal");
    // Read while the writer is still open. The line must be in the file as soon as record returns,
    // because a killed run never gets to finish.
    run_journal so_far = read_back(writer.path());
    ASSERT_EQ(so_far.file_count(), 1u);
    EXPECT_FALSE(so_far.ended);

    writer.record(target(), folder.fd(), "c.txt");
    writer.finish();
    const run_journal done = read_back(writer.path());
    ASSERT_EQ(done.folders.size(), 1u);
    EXPECT_EQ(done.folders[0].path, target());
    ASSERT_EQ(done.folders[0].files.size(), 2u);
    file_identity now;
    mode_t mode = 0;
    // The identity is read anew from the copy, so the journal is checked against the disk and not
    // against itself.
    ASSERT_TRUE(read_identity(AT_FDCWD, in_target("c.txt").c_str(), now, mode));
    EXPECT_EQ(done.folders[0].files[1], (journal_entry{"c.txt", now}));
    EXPECT_TRUE(done.ended);
    EXPECT_EQ(mode_of(journals()), 0700u);
    EXPECT_EQ(mode_of(writer.path()), 0600u);
}

TEST_F(JournalWriter, TheFolderIsTheOneWrittenInWithoutSymlinksAndEachChangeIsNoted) {
    fs::create_directory_symlink(target(), work_ / "link");
    fs::create_directories(work_ / "other");
    write_file(in_target("a"), "a");
    write_file(work_ / "other/b", "b");
    // This open follows the link, so the descriptor is that of the target folder while the path
    // given to record is still the link's. The journal has to name the real folder.
    const open_folder first(work_ / "link");
    const open_folder second(work_ / "other");
    journal_writer writer(journals());
    writer.record(work_ / "link", first.fd(), "a");
    writer.record(work_ / "other", second.fd(), "b");
    writer.finish();
    const run_journal journal = read_back(writer.path());
    ASSERT_EQ(journal.folders.size(), 2u);
    EXPECT_EQ(journal.folders[0].path, fs::canonical(target()).string());
    EXPECT_EQ(journal.folders[1].path, fs::canonical(work_ / "other").string());
}

TEST_F(JournalWriter, ANameThatHoldsNoRegularFileIsNotRecorded) {
    // The link points to a name that does not exist, so neither it nor "missing" leads to a file.
    // Had either been recorded, the journal folder would exist at the end.
    fs::create_symlink(work_ / "elsewhere", in_target("link"));
    const open_folder folder(target());
    journal_writer writer(journals());
    writer.record(target(), folder.fd(), "link");
    writer.record(target(), folder.fd(), "missing");
    writer.finish();
    EXPECT_FALSE(entry_exists(journals()));
}

TEST_F(JournalWriter, TheLastTwentyRunsAreKept) {
    // With 22 runs and 20 kept, the journals 1 and 2 go and 3 to 22 stay. The numbers go on
    // counting and are not given out again.
    for (int run = 1; run <= 22; ++run) {
        run_creating({"f" + std::to_string(run)});
    }
    const std::vector<std::string> names = journal_names();
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "run-000003.journal");
    EXPECT_EQ(names.back(), "run-000022.journal");
}

TEST_F(JournalWriter, AJournalThatCannotBeWrittenSaysSoOnceAndStopsNothing) {
    write_file(in_target("a"), "a");
    write_file(in_target("b"), "b");
    fs::create_directories(work_ / "decoy");
    struct row {
        const char* what;
        std::string journal_folder;
        // A plain function pointer takes only lambdas without captures, so both paths are passed
        // in.
        void (*prepare)(const std::string& folder, const std::string& decoy);
        const char* failure;
    };
    const std::vector<row> rows{
        {"a symlink", journals(),
         [](const std::string& folder, const std::string& decoy) {
             // Only the parent is made, because the link itself has to take the journal folder's
             // name.
             fs::create_directories(fs::path(folder).parent_path());
             fs::create_directory_symlink(decoy, folder);
         },
         "is a symlink or no folder"},
        {"under a file", work_ / "file/BrimTag", [](const std::string&, const std::string&) {},
         "cannot be made"},
    };
    // This regular file stands where the second row needs a parent folder, so it must exist before
    // the loop.
    write_file(work_ / "file", "not a folder");
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        r.prepare(r.journal_folder, work_ / "decoy");
        const open_folder folder(target());
        journal_writer writer(r.journal_folder);
        writer.record(target(), folder.fd(), "a");
        // The second record meets the same broken folder. The run still goes through, and the
        // failure is handed out once: the first take_failure returns it and the next one is empty.
        writer.record(target(), folder.fd(), "b");
        writer.finish();
        const std::optional<std::string> failure = writer.take_failure();
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(r.failure), std::string::npos) << *failure;
        EXPECT_FALSE(writer.take_failure());
        // An empty decoy shows that nothing was written through the symlink.
        EXPECT_EQ(folder_listing(work_ / "decoy"), "");
    }
}

// A journal that meets a write limit in the middle of a line keeps its whole lines only,
// so what it holds can still be undone.
TEST_F(JournalWriter, AWriteThatFailsInsideALineLeavesTheJournalReadable) {
    const open_folder folder(target());
    for (int i = 0; i < 10; ++i) {
        write_file(in_target("file-" + std::to_string(i)), "x");
    }
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with an error that the writer can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit limit = old_limit;
    // A line holds at least two times of 20 characters, so ten lines need more than 400 bytes and
    // a limit of 200 is met on the way.
    limit.rlim_cur = 200;
    // The limit holds for the whole process, so the files to record are written before it. No
    // ASSERT stands between here and the restore, since its early return would leave the limit on
    // for later tests.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    journal_writer writer(journals());
    for (int i = 0; i < 10; ++i) {
        writer.record(target(), folder.fd(), "file-" + std::to_string(i));
    }
    writer.finish();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, previous);

    const std::optional<std::string> failure = writer.take_failure();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("cannot be written"), std::string::npos) << *failure;
    const run_journal journal = read_back(writer.path());
    // Some whole lines must have fitted and some not. The end line must be missing too, or the
    // journal would pass for a complete one.
    EXPECT_GT(journal.file_count(), 0u);
    EXPECT_LT(journal.file_count(), 10u);
    EXPECT_FALSE(journal.ended);
}

// A run started while another one runs (a copy command run by a yield) keeps a journal of
// its own, and the outer run's journal names only the outer run's files.
TEST_F(JournalWriter, ARunNestedInAnotherKeepsItsOwnJournal) {
    reset_program_state();
    Init_Tables();
    va_str_Path_To = target();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        write_file(work_ / name, name);
    }
    {
        journaled_run outer(journals());
        ASSERT_TRUE(Copy_OneFile(work_ / "a.txt"));
        {
            // The inner run lives only in this block, so c.txt is copied after it is gone and has
            // to land in the outer journal again.
            journaled_run inner(journals());
            ASSERT_TRUE(Copy_OneFile(work_ / "b.txt"));
            EXPECT_FALSE(inner.finish());
        }
        ASSERT_TRUE(Copy_OneFile(work_ / "c.txt"));
        EXPECT_FALSE(outer.finish());
    }
    reset_program_state();
    const auto names_in = [](const std::string& path) {
        std::vector<std::string> names;
        const run_journal journal = read_back(path);
        for (const journal_entry& entry : journal.folders.at(0).files) {
            names.push_back(entry.name);
        }
        return names;
    };
    // The outer journal was made first, at its first copy.
    EXPECT_EQ(names_in(journals() + "/run-000001.journal"),
              (std::vector<std::string>{"a0.txt", "c0.txt"}));
    // The inner journal gets number 2 because the outer one already existed when b.txt was copied.
    EXPECT_EQ(names_in(journals() + "/run-000002.journal"), std::vector<std::string>{"b0.txt"});
}

// What a copy run records of each copy is the copy as the run left it: its device and
// inode, its size and times, the change time after the name was given, and the birth
// time, on every way, with and without workers.
TEST_F(JournalWriter, EachCopyIsRecordedAsItStandsAfterItsName) {
    struct row {
        copy_way strongest;
        int workers;
    };
    const row rows[] = {{copy_way::unnamed_file, 2},
                        {copy_way::unnamed_file, 0},
                        {copy_way::hidden_rename, 0},
                        {copy_way::hidden_link, 0},
                        {copy_way::in_place, 0}};
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt"};
    for (const std::string& name : names) {
        write_file(work_ / name, name + " content");
    }
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(copy_way_name(r.strongest)) + ", " + std::to_string(r.workers) +
                     " workers");
        // Each row starts with an empty target and no journals, so its journal is number 1 again
        // and no copy of the row before is in the way.
        fs::remove_all(target());
        fs::create_directories(target());
        fs::remove_all(journals());
        reset_program_state();
        Init_Tables();
        va_str_Path_To = target();
        va_var_FileList.reset_to_one_empty();
        for (const std::string& name : names) {
            va_var_FileList.append(work_ / name);
        }
        copy_scope_settings settings;
        settings.strongest_way = r.strongest;
        settings.workers = r.workers;
        settings.durable = false;
        // The settings hold while this object lives, so it has to outlast the copy run in the
        // block below.
        const copy_scope scope(settings);
        {
            // The block ends the run before its journal is read.
            journaled_run run(journals());
            ASSERT_TRUE(Copy_FileList());
            EXPECT_FALSE(run.finish());
        }
        const run_journal journal = read_back(journals() + "/run-000001.journal");
        ASSERT_EQ(journal.folders.size(), 1u);
        // In place, each file's partial line comes first; the file line is the copy's.
        std::vector<journal_entry> recorded;
        // This list is built from the names in the journal, so comparing the two lists checks
        // identities only. A copy that was never recorded would be missing from both, and the
        // count of names is what catches it.
        std::vector<journal_entry> now;
        for (const journal_entry& entry : journal.folders[0].files) {
            if (entry.partial) {
                continue;
            }
            recorded.push_back(entry);
            file_identity identity;
            mode_t mode = 0;
            ASSERT_TRUE(read_identity(AT_FDCWD, in_target(entry.name).c_str(), identity, mode));
            now.push_back({entry.name, identity});
        }
        EXPECT_EQ(recorded, now);
        EXPECT_EQ(recorded.size(), names.size());
    }
    reset_program_state();
}

} // namespace
} // namespace brimtag::testing
