// SPDX-License-Identifier: GPL-3.0-or-later
// An undo started while a copy runs. Whatever environment the second start inherits (a
// desktop session's, a shell's without XDG_RUNTIME_DIR, one without HOME) it meets the
// running copy's lock and ends at once; and where no lock can be had at all, the undo
// still never takes the journal of the run that goes on.

#include "journal/journal_reader.h"
#include "journal/journal_store.h"
#include "tests/faults/faults_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int source_count = 3000;

// One variable set or removed while the object lives.
class changed_variable {
public:
    changed_variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~changed_variable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    changed_variable(const changed_variable&) = delete;
    changed_variable& operator=(const changed_variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class UndoBesideRun : public faults_test {
protected:
    // A batch of many files.
    std::vector<std::string> long_copy() {
        fs::create_directories(target());
        return many_sources_into(target(), source_count);
    }

    // Returns once the running batch has made some of its copies.
    void wait_for_some_copies(running_program& running) {
        bool ended = false;
        while (!ended && named_entries_in(target()) < 50) {
            ended = running.wait_for(milliseconds(1)).has_value();
        }
        EXPECT_FALSE(ended) << "the run ended before an undo could be started beside it";
    }

    // The run ended whole: every copy made and its journal ended, not undone.
    void expect_whole_run(running_program& running) {
        const batch_run copy = collect(running, std::chrono::seconds(120));
        EXPECT_TRUE(copy.exited_with(0)) << copy.output << copy.errors;
        EXPECT_EQ(named_entries_in(target()), static_cast<std::size_t>(source_count));
        const journal_reading reading =
            read_journal(read_file(journal_folder_path() + "/run-000001.journal"));
        ASSERT_TRUE(reading.journal) << reading.problem;
        EXPECT_TRUE(reading.journal->ended);
        EXPECT_EQ(reading.journal->file_count(), static_cast<std::size_t>(source_count));
    }

    // brimtag --undo beside the copy, with output files of its own.
    batch_run undo() const {
        running_program running(brimtag_executable(), {"--undo"}, working_folder(),
                                work("undo-output.txt"), work("undo-errors.txt"));
        batch_run run;
        run.status = running.wait_for(std::chrono::seconds(60));
        EXPECT_TRUE(run.status) << "the undo did not end";
        run.output = read_file(work("undo-output.txt"));
        run.errors = read_file(work("undo-errors.txt"));
        return run;
    }

    std::string target() const { return work("dst"); }
};

TEST_F(UndoBesideRun, FromAnyEnvironmentOfTheUserItMeetsTheRunsLockAndRemovesNothing) {
    fs::create_directories(work("elsewhere-runtime"));
    ::chmod(work("elsewhere-runtime").c_str(), 0700);
    running_program running = start(long_copy());
    wait_for_some_copies(running);
    struct row {
        const char* what;
        const char* variable;
        const char* value;
    };
    const std::string elsewhere = work("elsewhere-runtime");
    const std::vector<row> rows{
        {"the same environment", "LC_ALL", "C.UTF-8"},
        {"no XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR", nullptr},
        {"another XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR", elsewhere.c_str()},
        {"no HOME", "HOME", nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const changed_variable changed(r.variable, r.value);
        const batch_run result = undo();
        EXPECT_TRUE(result.exited_with(3)) << result.output << result.errors;
        EXPECT_EQ(result.errors, "brimtag: another brimtag is running for this user; nothing "
                                 "was copied (exit status 3)\n");
    }
    expect_whole_run(running);
}

TEST_F(UndoBesideRun, WithoutAnyLockTheUndoLeavesTheRunThatGoesOnAlone) {
    fs::create_directories(work("open-to-all"));
    ::chmod(work("open-to-all").c_str(), 0777);
    const changed_variable no_lock("BRIMTAG_LOCK_FOLDER", work("open-to-all").c_str());
    running_program running = start(long_copy());
    wait_for_some_copies(running);
    const batch_run result = undo();
    EXPECT_TRUE(result.exited_with(1)) << result.output << result.errors;
    EXPECT_EQ(result.output, "Error\nNothing was undone: the run that writes '" +
                                 journal_folder_path() +
                                 "/run-000001.journal' still goes on. Undo it once that run has "
                                 "ended.\n");
    EXPECT_EQ(result.errors, "brimtag: no private folder for the lock against a second brimtag "
                             "(BRIMTAG_LOCK_FOLDER (" +
                                 work("open-to-all") +
                                 ") is not a private folder of this user); this one runs "
                                 "without it\n");
    expect_whole_run(running);

    // Once the run has ended, the undo takes it back whole.
    const batch_run later = undo();
    EXPECT_TRUE(later.exited_with(0)) << later.output << later.errors;
    EXPECT_EQ(named_entries_in(target()), 0u);
}

} // namespace
} // namespace brimtag::testing
