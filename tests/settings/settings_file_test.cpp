// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "platform/yield.h"
#include "settings/profile_file.h"
#include "state/mod_brimtag.h"
#include "tests/settings/settings_fixture.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace brimtag {
namespace {

using testing::read_file;
using testing::write_file;

// Checks loading and saving of the settings through a settings file in each test's own home. The
// tests write that file by hand or set the shared state variables, run Load_Settings or
// Save_Settings, and then compare the state or look into the file. The state is global, so a round
// trip has to clear it between the save and the load. The marker below is what stored gives back
// for a missing key, which keeps it apart from a key whose value is empty.
constexpr const char* no_entry = "<none>";

// The result ends at the first zero byte of the zero-filled buffer, so this suits only values
// shorter than its 255 chars.
std::string stored(const std::string& path, const std::string& section, const std::string& key) {
    std::array<char, 255> buffer{};
    get_private_profile_string(section, key, no_entry, buffer, path);
    return std::string(buffer.data());
}

// A history section as a save into a new file writes it.
std::string section_text(const std::string& name, const text_table& list) {
    // The blank line in front parts the section from the one before it, so this text fits only a
    // section that does not open the file.
    std::string text = "\n[" + name + "]\n";
    // The upper bound is inclusive and empty elements count too: a list up to 32 gives 33 lines,
    // an empty one as a bare "5=".
    for (int i = 0; i <= list.upper(); ++i) {
        text += std::to_string(i) + "=" + list[i] + "\n";
    }
    return text;
}

// Start-up again in the same home: fresh state, then the file is loaded.
void restart_and_load() {
    // Without the reset, values left over from the save would pass for loaded ones. The lists need
    // their sizes before the load can fill them.
    reset_program_state();
    Init_Tables();
    Load_Settings();
}

class SettingsFile : public testing::settings_fixture {};

// Keys 1, 3 and 4 are missing, so b moves from key 2 to element 1 and c from key 5 to element 2.
TEST_F(SettingsFile, GappedKeysCloseUpAndSaveAsConsecutiveKeys) {
    write_file(settings_path, "[AddText_Front]\n0=a\n2=b\n5=c\n");
    Load_Settings();
    EXPECT_EQ(va_var_AddText_Front[0], "a");
    EXPECT_EQ(va_var_AddText_Front[1], "b");
    EXPECT_EQ(va_var_AddText_Front[2], "c");
    for (int i = 3; i <= 32; ++i) {
        EXPECT_EQ(va_var_AddText_Front[i], "") << i;
    }

    Save_Settings();
    EXPECT_EQ(stored(settings_path, "AddText_Front", "0"), "a");
    EXPECT_EQ(stored(settings_path, "AddText_Front", "1"), "b");
    EXPECT_EQ(stored(settings_path, "AddText_Front", "2"), "c");
    // An empty result instead of the marker shows that the save wrote these keys, and that the old
    // c under key 5 was overwritten.
    for (int i = 3; i <= 32; ++i) {
        EXPECT_EQ(stored(settings_path, "AddText_Front", std::to_string(i)), "") << i;
    }
}

TEST_F(SettingsFile, SaveWritesTheValuesInTheirOrder) {
    va_num_AddText_Figure = -4;
    va_str_Path_From = "/home/user/from";
    va_str_Path_To = "/home/user/to";
    va_var_DateTimeFormat[0] = "yyyymmdd";
    // Elements 32 here and 40 below are the last of their lists; a save that stopped one short
    // would lose them.
    va_var_AddText_Front[32] = "last";
    va_var_FilePattern_From[0] = "*.TXT";
    va_var_FilePattern_To[40] = "*.jpg";
    date_time_source = stamp_source::photo_taken;
    Save_Settings();
    // Comparing the whole text pins the order of keys and sections, the blank lines and the empty
    // keys. The photo_taken source appears as StampSource=2.
    EXPECT_EQ(read_file(settings_path),
              "[BrimTag]\nAddText_Figure=-4\nPath_From=/home/user/from\nPath_To=/home/user/to\n"
              "StampSource=2\nVerify=0\n" +
                  section_text("DateTimeFormat", va_var_DateTimeFormat) +
                  section_text("AddText_Front", va_var_AddText_Front) +
                  section_text("AddText_Rear", va_var_AddText_Rear) +
                  section_text("FilePattern_From", va_var_FilePattern_From) +
                  section_text("FilePattern_To", va_var_FilePattern_To));
}

// The text stored for the width and the width expected after loading it over a 7, so an expected 7
// means the text was passed over.
struct figure_case {
    const char* stored;
    std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be named by the raw bytes of the struct.
void PrintTo(const figure_case& c, std::ostream* out) {
    *out << '"' << c.stored << '"';
}

class FigureValues : public testing::settings_fixture,
                     public ::testing::WithParamInterface<figure_case> {};

// Fractions go towards minus infinity: 2.7 becomes 2 and -2.5 becomes -3, where cutting off would
// give -2. Text that is no number, such as abc, 2,5 or nothing, leaves the width alone, while a
// trailing space does no harm.
TEST_P(FigureValues, RoundDownOrKeepTheWidth) {
    write_file(settings_path, std::string("[BrimTag]\nAddText_Figure=") + GetParam().stored +
                                  "\nPath_To=/after\n");
    va_num_AddText_Figure = 7;
    Load_Settings();
    EXPECT_EQ(va_num_AddText_Figure, GetParam().expected);
    EXPECT_EQ(va_str_Path_To, "/after"); // none of these stops the loading
}

INSTANTIATE_TEST_SUITE_P(SettingsStored, FigureValues,
                         ::testing::Values(figure_case{"2.7", 2}, figure_case{"-2.5", -3},
                                           figure_case{"0", 0}, figure_case{"-1", -1},
                                           figure_case{"abc", 7}, figure_case{"", 7},
                                           figure_case{"3 ", 3}, figure_case{"2,5", 7},
                                           figure_case{"2147483647", INT32_MAX},
                                           figure_case{"-2147483648", INT32_MIN}));

// A width that does not fit 32 bits is passed over; the rest still loads, so the next
// save keeps the user's lists instead of writing empty ones over them.
TEST_F(SettingsFile, FigureOutside32BitsKeepsTheWidthAndTheRestLoads) {
    // One above the largest 32-bit value, one below the smallest, and an exponent form that stands
    // for 10000000000.
    for (const char* figure : {"2147483648", "-2147483649", "1e10"}) {
        write_file(settings_path, std::string("[BrimTag]\nAddText_Figure=") + figure +
                                      "\nPath_From=/from\nPath_To=/to\n[AddText_Rear]\n0=r\n");
        va_num_AddText_Figure = 5;
        va_str_Path_From = "/before";
        // Emptied in each round, because the r loaded in the round before would otherwise hide a
        // load that stopped early.
        va_var_AddText_Rear[0] = "";
        Load_Settings();
        EXPECT_EQ(va_num_AddText_Figure, 5) << figure;
        EXPECT_EQ(va_str_Path_From, "/from") << figure;
        EXPECT_EQ(va_str_Path_To, "/to") << figure;
        EXPECT_EQ(va_var_AddText_Rear[0], "r") << figure;
        Save_Settings();
        EXPECT_EQ(stored(settings_path, "AddText_Rear", "0"), "r") << figure;
        // The save puts the kept width in place of the figure that did not fit.
        EXPECT_EQ(stored(settings_path, "BrimTag", "AddText_Figure"), "5") << figure;
    }
}

TEST_F(SettingsFile, EmptyOrMissingValuesKeepTheState) {
    // The width has no key here at all, while Path_From and key 0 of the history are present but
    // empty; both cases must leave the state alone.
    write_file(settings_path, "[BrimTag]\nPath_From=\nPath_To=/to\n[DateTimeFormat]\n0=\n1=hh\n");
    va_num_AddText_Figure = 3;
    va_str_Path_From = "/before";
    va_var_DateTimeFormat[1] = "old";
    Load_Settings();
    EXPECT_EQ(va_num_AddText_Figure, 3);
    EXPECT_EQ(va_str_Path_From, "/before");
    EXPECT_EQ(va_str_Path_To, "/to");
    // Elements from the final fill position on keep what they held.
    EXPECT_EQ(va_var_DateTimeFormat[0], "hh");
    // The value of key 1 went into element 0, so the filling ended before element 1.
    EXPECT_EQ(va_var_DateTimeFormat[1], "old");
}

TEST_F(SettingsFile, MissingFileLeavesTheState) {
    va_str_Path_To = "/before";
    Load_Settings();
    EXPECT_EQ(va_str_Path_To, "/before");
    EXPECT_EQ(va_var_FilePattern_From[0], "");
}

TEST_F(SettingsFile, LongHistoryValueArrivesAsIts254FirstBytes) {
    // Of the 300 bytes 254 arrive, which is what a buffer of 255 chars holds beside its
    // terminator.
    write_file(settings_path, "[FilePattern_To]\n0=" + std::string(300, 'p') + "\n");
    Load_Settings();
    EXPECT_EQ(va_var_FilePattern_To[0], std::string(254, 'p'));
}

// The lists end at 32 and 40, so 33 and 41 are the first keys beyond them.
TEST_F(SettingsFile, KeysAboveTheUpperBoundAreNeitherReadNorTouched) {
    const std::string foreign = "[Mine]\n; my own notes\nx = 1\n";
    write_file(settings_path, foreign + "[AddText_Rear]\n33=above\n[FilePattern_From]\n41=above\n");
    Load_Settings();
    EXPECT_EQ(va_var_AddText_Rear[0], "");
    EXPECT_EQ(va_var_FilePattern_From[0], "");
    Save_Settings();
    const std::string saved = read_file(settings_path);
    // Searching backwards from position 0 can match only at the very start, so this proves that
    // the foreign section, its comment and its spacing still open the file unchanged.
    EXPECT_EQ(saved.rfind(foreign, 0), 0u) << saved;
    EXPECT_EQ(stored(settings_path, "AddText_Rear", "33"), "above");
    EXPECT_EQ(stored(settings_path, "FilePattern_From", "41"), "above");
    EXPECT_EQ(stored(settings_path, "FilePattern_From", "40"), "");
}

TEST_F(SettingsFile, SavedStateLoadsBackTheSame) {
    va_num_AddText_Figure = 12;
    va_str_Path_From = "/home/user/Bilder 2024";
    va_str_Path_To = "/media/カメラ";
    va_var_AddText_Front = text_table(0, 32);
    // The values are awkward for an ini file on purpose: outer spaces, quotes, an opening bracket
    // and, further down, a lone semicolon.
    va_var_AddText_Front[0] = " - ";
    va_var_AddText_Front[1] = "\"quoted\"";
    va_var_AddText_Front[2] = "[";
    va_var_AddText_Rear[0] = ";";
    va_var_DateTimeFormat[0] = "_yymmdd_hhnnss_";
    va_var_FilePattern_From[0] = "*.txt";
    va_var_FilePattern_From[1] = "*.TXT";
    Save_Settings();

    // These must be copies, since the restart clears the global lists they are compared with.
    const text_table front = va_var_AddText_Front;
    const text_table patterns = va_var_FilePattern_From;
    restart_and_load();
    EXPECT_EQ(va_num_AddText_Figure, 12);
    EXPECT_EQ(va_str_Path_From, "/home/user/Bilder 2024");
    EXPECT_EQ(va_str_Path_To, "/media/カメラ");
    for (int i = 0; i <= 32; ++i) {
        EXPECT_EQ(va_var_AddText_Front[i], front[i]) << i;
    }
    for (int i = 0; i <= 40; ++i) {
        EXPECT_EQ(va_var_FilePattern_From[i], patterns[i]) << i;
    }
    EXPECT_EQ(va_var_AddText_Rear[0], ";");
    EXPECT_EQ(va_var_DateTimeFormat[0], "_yymmdd_hhnnss_");
}

TEST_F(SettingsFile, PathWithALineBreakCannotAddEntries) {
    write_file(settings_path, "[BrimTag]\nPath_To=/old\n");
    va_str_Path_To = "/x\n[BrimTag]\nPath_From=/injected";
    va_str_Path_From = "/from";
    Save_Settings();
    // The value with line breaks is not written, so the old one stays, yet the same save still
    // stores Path_From.
    EXPECT_EQ(stored(settings_path, "BrimTag", "Path_To"), "/old");
    EXPECT_EQ(stored(settings_path, "BrimTag", "Path_From"), "/from");
    EXPECT_EQ(read_file(settings_path).find("injected"), std::string::npos);
}

// Handlers run at the yields; the saving and the loading take each value when they reach
// its key.
int yields_seen = 0;
// The edit comes at the first yield, after key 0 of the first history section, so element 1 is
// changed just before the save reaches it.
void count_and_edit() {
    ++yields_seen;
    if (yields_seen == 1) {
        va_var_DateTimeFormat[1] = "set by a handler";
    }
}

TEST_F(SettingsFile, SaveYieldsAfterEachHistoryKeyAndTakesValuesThen) {
    yields_seen = 0;
    set_yield_hook(count_and_edit);
    Save_Settings();
    // Three lists of 33 keys and two of 41 make 181 yields; empty elements count as well.
    EXPECT_EQ(yields_seen, 3 * 33 + 2 * 41);
    EXPECT_EQ(stored(settings_path, "DateTimeFormat", "1"), "set by a handler");

    yields_seen = 0;
    // The hook is off while the state is rebuilt, so that only yields of the load are counted and
    // the edit cannot come too early.
    set_yield_hook(nullptr);
    reset_program_state();
    Init_Tables();
    set_yield_hook(count_and_edit);
    Load_Settings();
    EXPECT_EQ(yields_seen, 3 * 33 + 2 * 41);
}

} // namespace
} // namespace brimtag
