// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_format.h"
#include "journal/journal_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimtag::testing {
namespace {

using namespace std::string_literals;

// Checks the text form of a run journal in both directions: names are escaped and unescaped,
// journals are formatted and read back, and texts that break the format are refused with a reason.
// The tests work on strings alone and touch no disk. For readable journals, one test joins
// formatting and reading, so the writer and the reader cannot drift apart unnoticed.
TEST(JournalFormat, AnyNameBytesMakeOneFieldAndComeBackWhole) {
    // The "\x7F" literal is split from "del" because a hex escape takes in every hex digit that
    // follows, here "de" too. The last name has 255 bytes; one of 256 is among the refused ones
    // below.
    const std::vector<std::string> names{"report_000.txt",
                                         "two  spaces",
                                         "100%",
                                         "line\nbreak",
                                         "tab\tand\rcr",
                                         "\xE5\x86\x99\xE7\x9C\x9F.jpg",
                                         "\xFF\xFE not UTF-8",
                                         "~!\"#$&'()*+,-.:;<=>?@[\\]^_`{|}",
                                         "\x7F"
                                         "del",
                                         std::string(255, 'x')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string field = journal_escape(name);
        // A space parts the fields of a line and a newline ends it, so neither may be left bare
        // inside a name.
        EXPECT_EQ(field.find_first_of(" \n\r\t"), std::string::npos) << field;
        EXPECT_EQ(journal_unescape(field), name);
    }
    // A space is 0x20, a percent sign 0x25 and a newline 0x0A. The percent sign has to be escaped
    // as well, or a name that really holds "%20" would come back with a space.
    EXPECT_EQ(journal_escape("a b%c\n"), "a%20b%25c%0A");
}

TEST(JournalFormat, AJournalReadsBackAsItWasWritten) {
    run_journal journal;
    // An identity lists device, inode, size, seconds and nanoseconds, then two optional times,
    // each led by a flag that says whether it is known.
    journal.folders.push_back(
        {"/home/me/out dir",
         {{"a 1.txt", {2049, 7, 5, 1766224000, 120, true, 1766224001, 5, true, 1766224001, 4}},
          {"b%.txt", {2049, 8, 0, -86400, 999999999, true, 1766224002, 0, false, 0, 0}}}});
    // A partial entry holds just a device and an inode. "big" at index 0 has a whole entry with
    // the same pair 1 and 5 at index 2, so it did not stay partial; "cut" at index 3 has none
    // after it.
    journal.folders.push_back({"/",
                               {{"big", {1, 5}, true},
                                {"c", {1, 2, 3, 0, 0}},
                                {"big", {1, 5, 9, 0, 0}},
                                {"cut", {1, 6}, true}}});
    journal.ended = true;
    const std::string text = format_journal(journal);
    // The first folder stands in the header line and a later one gets its own line. Nanoseconds
    // are padded to nine digits, so 120 becomes .000000120, and an unknown optional time becomes
    // "-". Seconds and nanoseconds are written side by side and not added up, so -86400 and
    // 999999999 give -86400.999999999.
    EXPECT_EQ(text, "brimtag-journal 2 /home/me/out%20dir\n"
                    "file a%201.txt 2049 7 5 1766224000.000000120 1766224001.000000005 "
                    "1766224001.000000004\n"
                    "file b%25.txt 2049 8 0 -86400.999999999 1766224002.000000000 -\n"
                    "folder /\n"
                    "partial big 1 5\n"
                    "file c 1 2 3 0.000000000 - -\n"
                    "file big 1 5 9 0.000000000 - -\n"
                    "partial cut 1 6\n"
                    "end\n");
    const journal_reading reading = read_journal(text);
    ASSERT_TRUE(reading.journal) << reading.problem;
    EXPECT_EQ(*reading.journal, journal);
    // The first partial copy became whole; the last one never did.
    EXPECT_FALSE(stayed_partial(journal.folders[1], 0));
    EXPECT_TRUE(stayed_partial(journal.folders[1], 3));
}

TEST(JournalFormat, AJournalOfTheFormatWithoutChangeTimesIsStillRead) {
    // A file line of format 1 ends after its first time; the two optional ones do not exist there.
    const std::string text = "brimtag-journal 1 /out\nfile a 2049 7 5 1766224000.000000120\nend\n";
    const journal_reading reading = read_journal(text);
    ASSERT_TRUE(reading.journal) << reading.problem;
    EXPECT_EQ(reading.journal->version, journal_version_without_change_times);
    const file_identity& id = reading.journal->folders.at(0).files.at(0).identity;
    EXPECT_EQ(id, (file_identity{2049, 7, 5, 1766224000, 120}));
    EXPECT_FALSE(id.has_change_time);
    EXPECT_FALSE(id.has_birth_time);
    // Formatting follows the version the journal carries, so an old journal is not turned into
    // format 2 on the way.
    EXPECT_EQ(format_journal(*reading.journal), text);
}

TEST(JournalFormat, AJournalOfAKilledRunIsRead) {
    // Killed before its first line, or before its end: what it names stays usable.
    const std::vector<std::string> texts{"", "brimtag-journal 1 /out\n",
                                         "brimtag-journal 1 /out\nfile a 1 2 3 4.000000000\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const journal_reading reading = read_journal(text);
        ASSERT_TRUE(reading.journal) << reading.problem;
        EXPECT_FALSE(reading.journal->ended);
        EXPECT_EQ(format_journal(*reading.journal), text);
    }
}

// Each text is refused as a whole, even when earlier lines are good: no journal comes back, only
// the problem. The expected text is a part of that problem and, except for cut off texts, starts
// with the line at fault.
TEST(JournalFormat, DamagedAndHostileJournalsAreRefusedWithTheLineAndWhy) {
    const std::string header = "brimtag-journal 1 /out\n";
    const std::string good = "file a 1 2 3 4.000000000\n";
    struct row {
        std::string text;
        const char* problem;
    };
    // Several rows are second spellings of a value that has one valid form: 01 for 1, -0.000000000
    // for zero, %41 for a plain A, %2e with a lowercase digit. 18446744073709551616 is 2 to the
    // power of 64, one more than 64 bits can hold. The rows for formats 1 and 2 show that a line
    // is judged by the header's version: a partial line has no place in format 1, and a file line
    // without the optional times none in format 2.
    const std::vector<row> rows{
        {header + "file a 1 2 3 4.0000", "cut off inside its last line"},
        {"brimtag-journal 1 /ou", "cut off inside its last line"},
        {"\x89PNG\r\n\x1a\n", "line 1: no run journal header"},
        {"garbage\n", "line 1: no run journal header"},
        {good, "line 1: no run journal header"},
        {"brimtag-journal 3 /out\n", "line 1: journal format 3, which this BrimTag cannot read"},
        {"brimtag-journal 2 /out\n" + good, "line 2: no line of a run journal"},
        {"brimtag-journal 1 /out\npartial a 1 2\n", "line 2: no line of a run journal"},
        {"brimtag-journal 2 /out\npartial a/b 1 2\n", "line 2: a partial copy's name"},
        {"brimtag-journal 2 /out\npartial a 1 x\n", "line 2: a partial copy's device"},
        {"brimtag-journal 2 /out\nfile a 1 2 3 4.000000000 5 -\n", "line 2: a change or birth"},
        {"brimtag-journal 2 /out\nfile a 1 2 3 4.000000000 - 6.00\n", "line 2: a change or birth"},
        {"brimtag-journal 1 out\n", "line 1: a folder that is not an absolute path"},
        {"brimtag-journal 1 /home/me/../../etc\n", "line 1: a folder that is not an absolute"},
        {"brimtag-journal 1 /out/.\n", "line 1: a folder that is not an absolute"},
        {"brimtag-journal 1 /out/\n", "line 1: a folder that is not an absolute"},
        {"brimtag-journal 1 /out%00x\n", "line 1: a folder that is not an absolute"},
        {header + "folder /a//b\n", "line 2: a folder that is not an absolute"},
        {header + "file ../etc/passwd 1 2 3 4.000000000\n", "line 2: a name that is no plain"},
        {header + "file a/b 1 2 3 4.000000000\n", "line 2: a name that is no plain"},
        {header + "file .. 1 2 3 4.000000000\n", "line 2: a name that is no plain"},
        {header + "file " + std::string(256, 'x') + " 1 2 3 4.000000000\n",
         "line 2: a name that is no plain"},
        {header + "file %2e%2e 1 2 3 4.000000000\n", "line 2: a badly escaped name"},
        {header + "file %41 1 2 3 4.000000000\n", "line 2: a badly escaped name"},
        {header + "file a% 1 2 3 4.000000000\n", "line 2: a badly escaped name"},
        {header + "file \xC3\xA9 1 2 3 4.000000000\n", "line 2: a badly escaped name"},
        {header + "file a 01 2 3 4.000000000\n", "line 2: a device, inode, size or time"},
        {header + "file a 1 2 -3 4.000000000\n", "line 2: a device, inode, size or time"},
        {header + "file a 1 2 18446744073709551616 4.000000000\n", "line 2: a device, inode"},
        {header + "file a 1 2 3 4.00000000\n", "line 2: a device, inode, size or time"},
        {header + "file a 1 2 3 -0.000000000\n", "line 2: a device, inode, size or time"},
        {header + "file a 1 2 3 4\n", "line 2: a device, inode, size or time"},
        {header + "file a 1 2 3\n", "line 2: no line of a run journal"},
        {header + "file a  1 2 3 4.000000000\n", "line 2: an empty field"},
        {header + "end\n" + good, "line 3: a line after the end"},
        {header + "\n", "line 2: an empty field"},
        {header + "remove /etc/passwd\n", "line 2: no line of a run journal"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const journal_reading reading = read_journal(r.text);
        EXPECT_FALSE(reading.journal);
        EXPECT_NE(reading.problem.find(r.problem), std::string::npos) << reading.problem;
    }
}

} // namespace
} // namespace brimtag::testing
