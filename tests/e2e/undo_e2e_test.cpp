// SPDX-License-Identifier: GPL-3.0-or-later
// brimtag --undo through the real program: each run is journaled, an undo takes back the
// last run not undone yet (only the copies still as the run left them), a second undo the
// run before it; a journal that cannot be written or is hostile is said so.

#include "journal/journal_format.h"
#include "tests/e2e/batch_fixture.h"
#include "text/display_text.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace brimtag {
namespace {

namespace fs = std::filesystem;
using testing::folder_listing;
using testing::read_file;
using testing::write_file;

class Undo : public testing::batch_test {
protected:
    // XDG_STATE_HOME must be set when this is called, since a std::string cannot be built from a
    // null pointer.
    std::string journals() const { return std::string(std::getenv("XDG_STATE_HOME")) + "/BrimTag"; }
    // Takes bare file names: each is looked up in the source folder, and the target is always
    // dst().
    testing::process_result copy(const std::vector<std::string>& files) const {
        std::vector<std::string> arguments{"-p" + dst()};
        for (const std::string& file : files) {
            arguments.push_back(src(file));
        }
        return run(arguments);
    }
};

// The first run makes a0.txt, the second a1.txt and b0.txt. The undos then walk back through the
// two runs, newest first.
TEST_F(Undo, TakesBackTheLastRunThenTheRunBeforeIt) {
    ASSERT_EQ(copy({"a.txt"}).exit_status, 0);
    ASSERT_EQ(copy({"a.txt", "b.txt"}).exit_status, 0);
    EXPECT_EQ(folder_listing(dst()), "a0.txt a1.txt b0.txt");
    // The changed content means this copy is no longer as the second run left it, so the undo has
    // to keep it.
    write_file(dst("b0.txt"), "edited after the copy");

    testing::process_result undo = run({"--undo"});
    // A kept copy makes the undo end with 1 and start its output with "Error", although a1.txt was
    // removed.
    EXPECT_EQ(undo.exit_status, 1);
    EXPECT_EQ(undo.standard_output, "Error\nBrimTag undo: 1 removed, 1 kept\nkept '" +
                                        dst("b0.txt") + "': changed since the copy\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt b0.txt");

    // The second run counts as undone even though b0.txt was kept, so this call moves on to the
    // first run and removes a0.txt instead of trying b0.txt again.
    undo = run({"--undo"});
    EXPECT_EQ(undo.exit_status, 0);
    EXPECT_EQ(undo.standard_output, "BrimTag undo done: 1 removed, 0 kept\n");
    EXPECT_EQ(folder_listing(dst()), "b0.txt");
    EXPECT_EQ(read_file(dst("b0.txt")), "edited after the copy");

    undo = run({"--undo"});
    EXPECT_EQ(undo.exit_status, 0);
    EXPECT_EQ(undo.standard_output, "Nothing to undo: no copy is recorded that was not undone.\n");
    // An undone journal is not deleted but stays under the ending .undone, and the undo that found
    // nothing added no file.
    EXPECT_EQ(folder_listing(journals()), "run-000001.undone run-000002.undone");
}

// Next to other arguments the option starts no undo: the file is copied and the run ends as an
// ordinary one.
TEST_F(Undo, IsTheUndoOnlyWhenItStandsAlone) {
    const testing::process_result result = run({"--undo", "-p" + dst(), src("a.txt")});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, "BrimTag done...\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt");
}

TEST_F(Undo, AJournalThatCannotBeWrittenStopsNoCopyAndIsSaidOnce) {
    fs::create_directories(work_ / "elsewhere");
    // The link leads to a folder that exists, so being a symlink is the only thing wrong with the
    // journal folder.
    fs::create_directory_symlink(work_ / "elsewhere", journals());
    const testing::process_result result = copy({"a.txt", "b.txt"});
    EXPECT_EQ(result.exit_status, 0);
    // Comparing the whole output shows that the notice comes once, not once for each of the two
    // files.
    EXPECT_EQ(result.standard_output, "BrimTag done...\nThis run can't be undone: the journal "
                                      "folder '" +
                                          journals() + "' is a symlink or no folder.\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt b0.txt");
    // Nothing may have been written through the link either.
    EXPECT_EQ(folder_listing(work_ / "elsewhere"), "");
}

TEST_F(Undo, AHostileJournalIsRefusedAndRemovesNothing) {
    write_file(dst("victim"), "keep me");
    struct stat info {};
    // The identity is taken from the real file, so the journal's entry matches the victim exactly.
    // Only the folder in the header is left as a ground for refusing it; a wrong identity would
    // keep the file for another reason.
    ASSERT_EQ(::lstat(dst("victim").c_str(), &info), 0);
    // The header names this folder followed by "/..", which leads back to the target folder where
    // the victim lies. The folder must exist for that path to resolve, otherwise the victim would
    // be out of reach anyway.
    fs::create_directories(dst("sub"));
    fs::create_directories(journals());
    ::chmod(journals().c_str(), 0700);
    write_file(journals() + "/run-000001.journal",
               journal_header_line(dst("sub") + "/..") +
                   journal_file_line({"victim", identity_of(info)}));
    ::chmod((journals() + "/run-000001.journal").c_str(), 0600);

    const testing::process_result undo = run({"--undo"});
    EXPECT_EQ(undo.exit_status, 1);
    EXPECT_EQ(undo.standard_output,
              "Error\nThe run journal '" + journals() +
                  "/run-000001.journal' is refused (line 1: a folder that is not an absolute path "
                  "without \".\" or \"..\"); nothing was removed. Remove that file to undo "
                  "the run before it.\n");
    EXPECT_EQ(read_file(dst("victim")), "keep me");
}

// The undo's lines show each path in the one quoted form, as every other line does: a name
// can neither add a line nor pass for another name.
TEST_F(Undo, HostileNamesAreShownQuotedAndEachApart) {
    // Some of these imitate the undo's own lines, by a line break or by a closing quote with a
    // reason after it. Others hold control bytes, invisible characters, a backslash, or a byte
    // that is not valid UTF-8.
    const std::vector<std::string> names = {
        "fake\nkept '/etc/passwd': no longer there",
        "k.txt': changed since the copy",
        "t\x1b]0;owned\x07.txt",
        "invoice\xe2\x80\xaetxt.exe", // shows as invoice...exe.txt raw
        "j.txt",
        "j\xe2\x80\x8b.txt", // a zero-width space: raw, it looks like j.txt
        "back\\slash.txt",
        "caf\xe9.txt",
    };
    std::vector<std::string> arguments{"-p" + dst()};
    for (const std::string& name : names) {
        write_file(src(name), "copied");
        arguments.push_back(src(name));
    }
    ASSERT_EQ(run(arguments).exit_status, 0);
    std::set<std::string> expected;
    // The names are read from the folder rather than worked out, since the copies carry a number
    // that the sources lack. Editing each copy makes the undo keep it and so print its name.
    for (const fs::directory_entry& copy : fs::directory_iterator(dst())) {
        write_file(copy.path(), "edited after the copy");
        expected.insert("kept " + quoted_for_display(copy.path().string()) +
                        ": changed since the copy");
    }
    // A set merges equal strings, so two names shown alike would make it smaller than the list.
    // The check thus covers j.txt and its twin with the zero-width space.
    ASSERT_EQ(expected.size(), names.size());

    const testing::process_result undo = run({"--undo"});
    EXPECT_EQ(undo.exit_status, 1);
    std::vector<std::string> lines;
    std::istringstream output(undo.standard_output);
    for (std::string line; std::getline(output, line);) {
        lines.push_back(line);
    }
    // One line for each name, plus "Error" and the summary. A raw line break in a shown name would
    // raise the count.
    ASSERT_EQ(lines.size(), names.size() + 2) << undo.standard_output;
    EXPECT_EQ(lines[0], "Error");
    EXPECT_EQ(lines[1], "BrimTag undo: 0 removed, " + std::to_string(names.size()) + " kept");
    // Compared as sets, so the test does not depend on the order in which the kept copies are
    // told.
    EXPECT_EQ(std::set<std::string>(lines.begin() + 2, lines.end()), expected);
    for (const char c : undo.standard_output) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
        // 0x20. As unsigned values they pass, so only control bytes and 0x7f are ruled out here.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << static_cast<int>(byte);
    }
}

} // namespace
} // namespace brimtag
