// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/journal/journal_fixture.h"

#include "journal/journal_writer.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {

// Gives the journal tests their shared steps: prepare the folders, make a recorded run, plant a
// journal by hand, list the journals kept and undo a run. The steps meet only on disk, in the
// folder journals() names, where each one looks afresh for what an earlier one left.
void JournalTest::SetUp() {
    isolate_environment(home_);
    std::filesystem::create_directories(target());
}

void JournalTest::run_creating(const std::vector<std::string>& names, const std::string& folder) {
    journal_writer writer(journals());
    const int folder_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder_fd, 0);
    for (const std::string& name : names) {
        // The file has to exist before record is called, because a name that holds no regular file
        // is not recorded.
        write_file(folder + "/" + name, name);
        writer.record(folder, folder_fd, name);
    }
    writer.finish();
    ::close(folder_fd);
    EXPECT_FALSE(writer.take_failure());
}

std::vector<std::string> JournalTest::journal_names() const {
    std::vector<std::string> names;
    std::string problem;
    const unique_fd folder = open_journal_folder_to_write(journals(), problem);
    for (const journal_file& file : list_journals(folder.get())) {
        names.push_back(journal_file_name(file));
    }
    return names;
}

void JournalTest::plant_journal(const std::string& name, const std::string& text) const {
    // The modes are set explicitly, since a umask could leave write bits for others and such a
    // folder or journal is refused.
    std::filesystem::create_directories(journals());
    ::chmod(journals().c_str(), 0700);
    write_file(journals() + "/" + name, text);
    ::chmod((journals() + "/" + name).c_str(), 0600);
}

undo_report JournalTest::undo() {
    undo_candidate candidate = find_undo_candidate(journals());
    // EXPECT and not ASSERT, which needs a void function; undo_run is therefore called even when
    // the candidate is not ready.
    EXPECT_EQ(candidate.state, undo_candidate::status::ready) << candidate.problem;
    return undo_run(candidate);
}

std::vector<std::string> kept_lines(const undo_report& report) {
    std::vector<std::string> lines;
    for (const kept_file& file : report.kept) {
        lines.push_back(kept_line(file));
    }
    return lines;
}

} // namespace brimtag::testing
