// SPDX-License-Identifier: GPL-3.0-or-later
// What a later run reads of the journals kept: only those of runs that were stopped.

#include "journal/file_identity.h"
#include "journal/incomplete_copies.h"
#include "journal/journal_format.h"
#include "journal/journal_writer.h"
#include "tests/journal/journal_fixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

using JournalStore = JournalTest;

// Checks which journals a later run takes up: those without an end line that no writer still holds
// and that others may not write to. stopped_text opens the journal folder afresh and asks for one
// journal by its number, and an empty result means that the journal is not to be used. The
// journals are planted with a chosen text and mode or come from a live journal_writer. The last
// test goes on to the list of partial copies drawn from them.
std::optional<std::string> stopped_text(const std::string& journals, std::uint64_t number) {
    std::string problem;
    const unique_fd folder = open_journal_folder_to_write(journals, problem);
    return read_stopped_journal(folder.get(), journal_file{number, false});
}

TEST_F(JournalStore, OnlyTheJournalOfAStoppedRunIsReadWhole) {
    const std::string header = "brimtag-journal 2 " + target() + "\n";
    const std::string file = "file a.txt 1 2 3 1.000000000 1.000000000 -\n";
    const struct {
        const char* what;
        std::string text;
        mode_t mode;
        bool read;
    } cases[] = {
        {"ended", header + file + "end\n", 0600, false},
        {"stopped after a file", header + file, 0600, true},
        // A last line that merely ends in those letters.
        {"stopped as it named a folder", header + file + "folder /home/me/weekend\n", 0600, true},
        {"stopped, but others may write to it", header + file, 0620, false},
    };
    std::uint64_t number = 0;
    for (const auto& c : cases) {
        const std::string name = journal_file_name(journal_file{++number, false});
        // plant_journal sets mode 0600 itself, so the mode of the case has to be applied after it.
        plant_journal(name, c.text);
        ::chmod((journals() + "/" + name).c_str(), c.mode);
        const std::optional<std::string> text = stopped_text(journals(), number);
        EXPECT_EQ(text.has_value(), c.read) << c.what;
        if (text) {
            EXPECT_EQ(*text, c.text) << c.what;
        }
    }
}

TEST_F(JournalStore, TheJournalOfARunThatGoesOnIsNotRead) {
    write_file(in_target("a.txt"), "a");
    const unique_fd folder(::open(target().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    journal_writer writer(journals());
    // The first record makes the journal, and in a fresh folder its number is 1.
    writer.record(target(), folder.get(), "a.txt");
    EXPECT_FALSE(stopped_text(journals(), 1)); // its writer holds it
    writer.finish();
    EXPECT_FALSE(stopped_text(journals(), 1)); // it ended
}

// A journal refused on the way hides none of the stopped runs after it.
TEST_F(JournalStore, ACopyLeftPartialIsToldWhateverJournalWasRefusedBefore) {
    write_file(in_target("big.bin"), "part of it");
    struct stat info {};
    ASSERT_EQ(::lstat(in_target("big.bin").c_str(), &info), 0);
    // The journal is to name the folder without symlinks, and the expected path below is built
    // from the same string. realpath allocates its result, so it is copied and then released with
    // free.
    char* own = ::realpath(target().c_str(), nullptr);
    ASSERT_NE(own, nullptr);
    const std::string folder = own;
    std::free(own);
    const std::string stopped =
        journal_header_line(folder) + journal_file_line({"big.bin", identity_of(info), true});
    plant_journal("run-000001.journal", stopped);
    ::chmod((journals() + "/run-000001.journal").c_str(), 0620); // others may write to it
    plant_journal("run-000002.journal", stopped);
    // Journal 1 is passed over for its mode 0620, so the one entry expected here comes from
    // journal 2.
    EXPECT_EQ(incomplete_copies_in(journals(), target()),
              std::vector<std::string>{folder + "/big.bin"});
}

} // namespace
} // namespace brimtag::testing
