// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_file.h"

#include "tests/support/test_support.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace brimtag {
namespace {

using testing::temp_folder;
using testing::write_file;

// A text that none of the test files contains, so a missing entry can be told from an empty value.
constexpr const char* no_entry = "<default>";

// The value through a buffer of the given size, as the callers keep it: the text before
// the first NUL.
std::string read_through(std::size_t size, const std::string& section, const std::string& key,
                         const std::string& path) {
    // The size counts the terminator: a buffer of 255 holds at most 254 bytes of value.
    std::vector<char> buffer(size, '\0');
    get_private_profile_string(section, key, no_entry, buffer, path);
    return std::string(buffer.data());
}

std::string read_value(const std::string& path, const std::string& section,
                       const std::string& key) {
    return read_through(255, section, key, path);
}

// The whole section buffer of 2048 bytes, read with the size 2047.
std::string read_section(const std::string& path, const std::string& section) {
    std::array<char, 2048> buffer{};
    // The span leaves out the last byte of the buffer, so that byte shows whether the reader
    // writes past the size it was given.
    get_private_profile_section(section, std::span<char>(buffer.data(), 2047), path);
    // Built with an explicit length to keep the NULs between and after the lines.
    return std::string(buffer.data(), buffer.size());
}

// The section buffer up to (not including) its first two NULs in a row.
std::string section_lines(const std::string& buffer) {
    // Single NULs separate lines and a pair ends them. An all-NUL buffer gives an empty text, and
    // without a pair find returns npos and the whole buffer comes back.
    return buffer.substr(0, buffer.find(std::string(2, '\0')));
}

struct read_case {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// Shown by name in the test list.
void PrintTo(const read_case& c, std::ostream* out) {
    *out << c.name;
}

class ProfileRead : public ::testing::TestWithParam<read_case> {};

TEST_P(ProfileRead, GivesTheValueOrTheDefault) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, GetParam().content);
    EXPECT_EQ(read_value(path, GetParam().section, GetParam().key), GetParam().expected);
}

// Blanks around a value go first, then one pair of matching quotes, so the blanks inside "  v  "
// survive, while a quote paired with another kind or standing alone is kept. The first match
// decides for keys and sections alike: j stands in the second [S] and is not found. An empty value
// counts as found, unlike a line without an equals sign.
INSTANTIATE_TEST_SUITE_P(
    ProfileFileContents, ProfileRead,
    ::testing::Values(
        read_case{"Plain", "[S]\nk=v\n", "S", "k", "v"},
        read_case{"SectionAndKeyIgnoreCase", "[brimtag]\nPATH_TO=/x\n", "BrimTag", "Path_To", "/x"},
        read_case{"CrLfLines", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
        read_case{"NoFinalLineEnd", "[S]\nk=v", "S", "k", "v"},
        read_case{"CommentIsNoEntry", "[S]\n;k=hidden\n", "S", "k", no_entry},
        read_case{"IndentedComment", "[S]\n  ; k=hidden\nk=v\n", "S", "k", "v"},
        read_case{"SemicolonInsideValue", "[S]\nk=a;b\n", "S", "k", "a;b"},
        read_case{"BlanksAroundNamesAndValue", "  [ S ]  \n\t k \t=  v w \t\n", "S", "k", "v w"},
        read_case{"DoubleQuotesDropped", "[S]\nk=\"  v  \"\n", "S", "k", "  v  "},
        read_case{"SingleQuotesDropped", "[S]\nk='v'\n", "S", "k", "v"},
        read_case{"UnpairedQuotesKept", "[S]\nk=\"v'\n", "S", "k", "\"v'"},
        read_case{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        read_case{"FirstDuplicateKeyWins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        read_case{"FirstDuplicateSectionOnly", "[S]\nk=1\n[S]\nk=2\nj=3\n", "S", "j", no_entry},
        read_case{"EmptyValueIsNoDefault", "[S]\nk=\n", "S", "k", ""},
        read_case{"ValueKeepsLaterEquals", "[S]\nk=a=b\n", "S", "k", "a=b"},
        read_case{"LineWithoutEqualsHoldsNoKey", "[S]\nk\n", "S", "k", no_entry},
        read_case{"KeyOfAnotherSection", "[A]\nk=1\n[B]\nj=2\n", "B", "k", no_entry},
        read_case{"EntriesBeforeAnySection", "k=v\n[S]\n", "S", "k", no_entry},
        read_case{"MissingSection", "[A]\nk=1\n", "S", "k", no_entry},
        read_case{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        read_case{"Utf8Value", "[S]\nk=Grüße/日本\n", "S", "k", "Grüße/日本"},
        read_case{"HeaderWithoutClosingBracket", "[S\nk=v\n", "S", "k", "v"}),
    [](const ::testing::TestParamInfo<read_case>& info) { return std::string(info.param.name); });

TEST(ProfileReadFile, MissingFileGivesTheDefault) {
    temp_folder folder;
    EXPECT_EQ(read_value(folder / "none.ini", "S", "k"), no_entry);
    EXPECT_EQ(read_value(folder / "no-folder/none.ini", "S", "k"), no_entry);
    EXPECT_EQ(section_lines(read_section(folder / "none.ini", "S")), "");
}

TEST(ProfileReadFile, FolderAtThePathReadsAsMissing) {
    temp_folder folder;
    // Linux opens a folder for reading without complaint and fails at the read, so a successful
    // open does not prove that there is a file.
    std::filesystem::create_directories(folder / "test.ini");
    EXPECT_EQ(read_value(folder / "test.ini", "S", "k"), no_entry);
}

TEST(ProfileReadFile, UnreadableFileReadsAsMissing) {
    if (testing::running_as_root()) { // root reads any file
        testing::run_as_unprivileged_user();
        return;
    }
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "[S]\nk=v\n");
    ::chmod(path.c_str(), 0);
    // Mode 0 denies reading even to the owner, so the file exists but cannot be opened.
    EXPECT_EQ(read_value(path, "S", "k"), no_entry);
    EXPECT_EQ(section_lines(read_section(path, "S")), "");
}

TEST(ProfileCut, LongValueArrivesAsItsFirst254Bytes) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    const std::string value(300, 'x');
    write_file(path, "[S]\nk=" + value + "\n");
    std::array<char, 255> buffer{};
    // The filler shows that the call itself wrote the terminator at index 254; a zeroed array
    // would hide a missing one.
    buffer.fill('#');
    EXPECT_EQ(get_private_profile_string("S", "k", "", buffer, path), 254u);
    EXPECT_EQ(std::string(buffer.data(), 254), value.substr(0, 254));
    EXPECT_EQ(buffer[254], '\0');
}

TEST(ProfileCut, CutNeverSplitsACharacter) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    // 253 bytes, then "é" (two bytes) crossing the 254-byte limit, then more.
    const std::string start(253, 'a');
    write_file(path, "[S]\nk=" + start + "é日本\n");
    // One byte of the pair would still fit, yet taking it would leave invalid UTF-8, so the value
    // ends at 253.
    EXPECT_EQ(read_value(path, "S", "k"), start);
    // "日" is three bytes: 252 + 3 = 255 does not fit either.
    write_file(path, "[S]\nk=" + std::string(252, 'a') + "日本\n");
    EXPECT_EQ(read_value(path, "S", "k"), std::string(252, 'a'));
    // Here 251 + 3 = 254 fits exactly, so the first character is kept whole and the second is
    // dropped.
    write_file(path, "[S]\nk=" + std::string(251, 'a') + "日本\n");
    EXPECT_EQ(read_value(path, "S", "k"), std::string(251, 'a') + "日");
}

TEST(ProfileCut, TinyBuffersHoldOnlyTheTerminator) {
    temp_folder folder;
    const std::string path = folder / "test.ini";
    write_file(path, "[S]\nk=value\n");
    // A size of 1 has room for the NUL alone; a size of 3 takes two bytes, va, and the NUL.
    EXPECT_EQ(read_through(1, "S", "k", path), "");
    EXPECT_EQ(read_through(3, "S", "k", path), "va");
}

TEST(ProfileSection, PassesTheEntryLinesAsWritten) {
    temp_folder folder;
    const std::string path = folder / "Label.ini";
    write_file(path, "[other]\nCopy=No\n[Brimtag]\r\nCopy = Duplicate\r\n; a comment\r\n\r\n"
                     "  A=\"Upper\"\r\nNoEquals\r\nCopy=Again\r\n[next]\r\nMove=x\r\n");
    const std::string buffer = read_section(path, "brimtag");
    // The comment, the blank line and the carriage returns are gone, while inner blanks, quotes,
    // the indentation and the repeated key stay. The explicit length keeps the embedded NULs: 16 +
    // 1 + 11 + 1 + 8 + 1 + 10 = 48.
    EXPECT_EQ(section_lines(buffer),
              std::string("Copy = Duplicate\0  A=\"Upper\"\0NoEquals\0Copy=Again", 48));
    // Everything after the lines stays NUL, the buffer's own last byte included.
    EXPECT_EQ(buffer.find_first_not_of('\0', 49), std::string::npos);
}

TEST(ProfileSection, MissingSectionGivesNoLines) {
    temp_folder folder;
    const std::string path = folder / "Label.ini";
    write_file(path, "[other]\nCopy=No\n");
    // The whole buffer is compared, since section_lines would stop at the first two NULs and miss
    // anything after them.
    EXPECT_EQ(read_section(path, "brimtag"), std::string(2048, '\0'));
}

TEST(ProfileSection, SectionOverTheBufferIsCutAtItsEnd) {
    temp_folder folder;
    const std::string path = folder / "Label.ini";
    std::string content = "[S]\n";
    std::string lines; // the section as the buffer would hold it uncut
    // The lines with their NULs take 10 * 12 + 90 * 14 + 100 * 16 = 2980 bytes, well over the
    // buffer. The cut at 2045 falls inside a line, after Key141=Va.
    for (int i = 0; i < 200; ++i) {
        const std::string line = "Key" + std::to_string(i) + "=Value" + std::to_string(i);
        content += line + "\n";
        lines += line + '\0';
    }
    write_file(path, content);
    const std::string buffer = read_section(path, "S");
    // The lines fill 2045 bytes; the last two of the 2047 given are the terminators.
    EXPECT_EQ(buffer.substr(0, 2045), lines.substr(0, 2045));
    // Two terminators at 2045 and 2046, then the byte outside the span.
    EXPECT_EQ(buffer.substr(2045), std::string(3, '\0'));
}

TEST(ProfileSection, CutLineEndsBetweenCharacters) {
    temp_folder folder;
    const std::string path = folder / "Label.ini";
    // The first line and its NUL take 2040 of the 2045 bytes before the terminators; of the
    // next line's three-byte characters one fits in the 5 left, a second would not.
    const std::string first = "F=" + std::string(2037, 'f');
    write_file(path, "[S]\n" + first + "\n日本語\n");
    // The NUL between the lines stands alone, so section_lines reads on to the pair after the cut.
    EXPECT_EQ(section_lines(read_section(path, "S")), first + '\0' + "日");
}

} // namespace
} // namespace brimtag
