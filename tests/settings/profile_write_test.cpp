// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_file.h"

#include "tests/support/test_support.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace brimtag {
namespace {

using testing::folder_listing;
using testing::permission_bits;
using testing::read_file;
using testing::temp_folder;
using testing::write_file;

// Goes through the real reader, so a written value also passes its trimming and quote removal. The
// marker text tells a missing entry from an empty one.
std::string read_value(const std::string& path, const std::string& section,
                       const std::string& key) {
    std::array<char, 255> buffer{};
    get_private_profile_string(section, key, "<default>", buffer, path);
    return std::string(buffer.data());
}

TEST(ProfileWrite, CreatesFileSectionAndEntry) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    EXPECT_TRUE(write_private_profile_string("BrimTag", "Path_To", "/tmp/x", path));
    EXPECT_EQ(read_file(path), "[BrimTag]\nPath_To=/tmp/x\n");
    // It holds folder paths: private to the user.
    EXPECT_EQ(permission_bits(path), 0600u);

    EXPECT_TRUE(write_private_profile_string("BrimTag", "Path_From", "", path));
    EXPECT_TRUE(write_private_profile_string("AddText_Front", "0", "[", path));
    // A new section is set off by a blank line, whereas Path_From joined the existing section
    // directly below its last entry.
    EXPECT_EQ(read_file(path), "[BrimTag]\nPath_To=/tmp/x\nPath_From=\n\n[AddText_Front]\n0=[\n");
    EXPECT_EQ(folder_listing(folder.str()), "test.ini");
}

TEST(ProfileWrite, KeepsEveryOtherLineAndItsOrder) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "; settings of my copy\n"
                     "loose=line\n"
                     "[Other]\n"
                     "x = 1\n"
                     "\n"
                     "[brimtag]\n"
                     "  path_to = /old  \n"
                     "Path_From=/from\n"
                     "\n"
                     "; the histories\n"
                     "[DateTimeFormat]\n"
                     "0=yyyy\n"
                     "path_to=not this one\n"
                     "[BrimTag]\n"
                     "Path_To=nor this one");
    // Section and key match whatever their case, and the first match is taken, so the second
    // [BrimTag] stays untouched. The rewritten line loses its indentation and the blanks around
    // the equals sign.
    EXPECT_TRUE(write_private_profile_string("BrimTag", "Path_To", "/new", path));
    EXPECT_TRUE(write_private_profile_string("BrimTag", "AddText_Figure", "3", path));
    EXPECT_TRUE(write_private_profile_string("DateTimeFormat", "1", "hh", path));
    // The file's last line has no line end, so one must be added before the blank line and the new
    // header, or the header would stick to the old value.
    EXPECT_TRUE(write_private_profile_string("FilePattern_To", "0", "*.*", path));
    // The replaced entry keeps the file's spelling of its key; a new entry follows the
    // section's last entry; a new section comes at the end.
    EXPECT_EQ(read_file(path), "; settings of my copy\n"
                               "loose=line\n"
                               "[Other]\n"
                               "x = 1\n"
                               "\n"
                               "[brimtag]\n"
                               "path_to=/new\n"
                               "Path_From=/from\n"
                               "AddText_Figure=3\n"
                               "\n"
                               "; the histories\n"
                               "[DateTimeFormat]\n"
                               "0=yyyy\n"
                               "path_to=not this one\n"
                               "1=hh\n"
                               "[BrimTag]\n"
                               "Path_To=nor this one\n"
                               "\n"
                               "[FilePattern_To]\n"
                               "0=*.*\n");
}

TEST(ProfileWrite, UnchangedValueKeepsItsLineAsWritten) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    const std::string content = "[S]\n  k  =  \"v\"  \n";
    write_file(path, content);
    // The stored line reads as v once blanks and quotes are dropped, which equals the new value,
    // so the line needs no rewriting. The different case of s and K does not matter either.
    EXPECT_TRUE(write_private_profile_string("s", "K", "v", path));
    EXPECT_EQ(read_file(path), content);
}

TEST(ProfileWrite, FollowsTheFilesCrLfLineEnds) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "[S]\r\na=1\r\n");
    EXPECT_TRUE(write_private_profile_string("S", "b", "2", path));
    // The separating blank line and the new header need the file's line ends too, not just the
    // entry.
    EXPECT_TRUE(write_private_profile_string("T", "c", "3", path));
    EXPECT_EQ(read_file(path), "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nc=3\r\n");
}

TEST(ProfileWrite, KeepsAByteOrderMark) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "\xEF\xBB\xBF[S]\na=1\n");
    // If the mark were taken as part of the first line, [S] would not be recognised and a second
    // section would be added at the end.
    EXPECT_TRUE(write_private_profile_string("S", "a", "2", path));
    EXPECT_EQ(read_file(path), "\xEF\xBB\xBF[S]\na=2\n");
}

TEST(ProfileWrite, WrittenValuesReadBackUnchanged) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    // The reader trims outer blanks and drops one matching pair of quotes, so a leading blank or
    // "quoted" written plainly would come back changed; the writer has to protect them. The lone
    // and half-open quotes must not be mistaken for pairs.
    const std::array<std::string, 13> values = {
        "plain", " leading blank", "trailing blank ", "\"quoted\"",      "'single'",
        "\"",    "a=b=c",          ";semi",           "[not a section]", "",
        "\t",    "Grüße 日本",     "\"half"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(write_private_profile_string("S", std::to_string(i), values[i], path));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read_value(path, "S", std::to_string(i)), values[i]) << "value " << i;
    }
}

TEST(ProfileWrite, RefusesTextsThatWouldBreakTheLines) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    const std::string content = "[BrimTag]\nPath_To=/old\n";
    write_file(path, content);
    // Written as it is, this text would end the entry and open a second [BrimTag] with its own
    // Path_To.
    EXPECT_FALSE(
        write_private_profile_string("BrimTag", "Path_To", "/x\n[BrimTag]\nPath_To=/y", path));
    EXPECT_FALSE(write_private_profile_string("BrimTag", "Path_To", "/x\r", path));
    // The length 4 is needed because a plain C string would stop at the embedded NUL and arrive as
    // the valid /x.
    EXPECT_FALSE(write_private_profile_string("BrimTag", "Path_To", std::string("/x\0y", 4), path));
    // Read back, a=b=v would split at the first equals sign into the key a and the value b=v.
    EXPECT_FALSE(write_private_profile_string("BrimTag", "a=b", "v", path));
    EXPECT_FALSE(write_private_profile_string("BrimTag", "", "v", path));
    EXPECT_FALSE(write_private_profile_string("Brim]Tag", "k", "v", path));
    EXPECT_EQ(read_file(path), content);
}

TEST(ProfileWrite, ExistingFileKeepsItsPermissions) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "[S]\na=1\n");
    ::chmod(path.c_str(), 0640);
    EXPECT_TRUE(write_private_profile_string("S", "a", "2", path));
    // The mode 0640 differs from the 0600 of a newly created file, so a replacement that forgot to
    // copy it would show.
    EXPECT_EQ(permission_bits(path), 0640u);
}

TEST(ProfileWrite, WritesThroughASymbolicLink) {
    temp_folder folder;
    const std::string target = folder / "real/test.ini";
    write_file(target, "[S]\na=1\n");
    const std::string link = folder / "test.ini";
    std::filesystem::create_symlink(target, link);
    EXPECT_TRUE(write_private_profile_string("S", "a", "2", link));
    // A rename onto the link's own path would turn it into a plain file and leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_file(target), "[S]\na=2\n");
    EXPECT_EQ(folder_listing(folder / "real"), "test.ini");
}

TEST(ProfileWrite, NeverReplacesWhatItCannotRead) {
    temp_folder folder;
    // A folder under the name: nothing to read, nothing to replace.
    std::filesystem::create_directories(folder / "test.ini");
    EXPECT_FALSE(write_private_profile_string("S", "a", "1", folder / "test.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "test.ini"));
    EXPECT_EQ(folder_listing(folder.str()), "test.ini");
}

TEST(ProfileWrite, NeverReplacesAnUnreadableFile) {
    if (testing::running_as_root()) { // root reads any file
        testing::run_as_unprivileged_user();
        return;
    }
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "[S]\na=1\n");
    ::chmod(path.c_str(), 0200);
    // Mode 0200 allows writing but not reading. The write must fail all the same, because a file
    // built without the old content would lose its other entries.
    EXPECT_FALSE(write_private_profile_string("S", "a", "2", path));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(read_file(path), "[S]\na=1\n");
}

TEST(ProfileWrite, FailedReplacementLeavesTheFileAndNoTemporary) {
    if (testing::running_as_root()) { // root writes into any folder
        testing::run_as_unprivileged_user();
        return;
    }
    temp_folder folder;
    const std::string path = folder / "locked/test.ini";
    write_file(path, "[S]\na=1\n");
    ::chmod((folder / "locked").c_str(), 0500);
    // Mode 0500 lets the folder be entered and listed but no name be created, replaced or removed
    // in it, so a replacement file cannot be put there.
    EXPECT_FALSE(write_private_profile_string("S", "a", "2", path));
    EXPECT_EQ(read_file(path), "[S]\na=1\n");
    EXPECT_EQ(folder_listing(folder / "locked"), "test.ini");
}

TEST(ProfileWriter, ManyWritesReplaceTheFileOnceWithTheSameResult) {
    temp_folder folder;
    const std::string one_by_one = folder / "one.ini";
    const std::string batched = folder / "batch.ini";
    const std::string start = "[B]\n; note\nx=old\n[A]\n9=keep\n";
    write_file(one_by_one, start);
    write_file(batched, start);
    profile_writer writer(batched);
    // Sections alternate and the five keys repeat, so later writes meet entries made earlier in
    // the same batch: key 0 of A gets v0 and then v10, key 1 of B gets v1 and then v11. The write
    // with i = 5 stores an empty value under key 0 of B.
    for (int i = 0; i < 12; ++i) {
        const std::string section = i % 2 == 0 ? "A" : "B";
        const std::string value = i == 5 ? "" : "v" + std::to_string(i);
        EXPECT_TRUE(
            write_private_profile_string(section, std::to_string(i % 5), value, one_by_one));
        EXPECT_TRUE(writer.write(section, std::to_string(i % 5), value));
    }
    EXPECT_EQ(read_file(batched), start); // nothing reaches the file before finish()
    EXPECT_TRUE(writer.finish());
    // The batch is held to the result of twelve separate writes, down to line order and blank
    // lines.
    EXPECT_EQ(read_file(batched), read_file(one_by_one));
}

} // namespace
} // namespace brimtag
