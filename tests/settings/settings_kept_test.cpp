// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings are never lost or overridden: a read-only settings file, a file of
// another user beside the program, a settings file that is a dangling link.

#include "settings/settings_file.h"

#include "settings/settings_location.h"
#include "state/mod_brimtag.h"
#include "tests/settings/settings_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace brimtag {
namespace {

using testing::permission_bits;
using testing::read_file;
using testing::write_file;

using SettingsKept = testing::settings_fixture;

TEST_F(SettingsKept, AReadOnlySettingsFileIsLeftAsItIsAndTheUserToldOnce) {
    const std::string kept = "[BrimTag]\nPath_To=/kept\n";
    write_file(settings_path, kept);
    ASSERT_EQ(::chmod(settings_path.c_str(), 0444), 0);
    Load_Settings();
    EXPECT_EQ(va_str_Path_To, "/kept");
    va_str_Path_To = "/changed";
    ::testing::internal::CaptureStderr();
    Save_Settings();
    Save_Settings();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "brimtag: settings not saved: '" + settings_path + "' is read-only\n");
    EXPECT_EQ(read_file(settings_path), kept);
    EXPECT_EQ(permission_bits(settings_path), 0444u);
    EXPECT_EQ(testing::folder_listing(program), "brimtag.ini");
}

TEST_F(SettingsKept, ADanglingLinkGetsTheFileItNames) {
    std::filesystem::create_directories(home / "elsewhere");
    std::filesystem::create_symlink("../elsewhere/settings.ini", settings_path);
    EXPECT_EQ(settings_file_path(), settings_path);
    va_str_Path_To = "/saved";
    Save_Settings();
    EXPECT_TRUE(std::filesystem::is_symlink(settings_path));
    EXPECT_NE(read_file(home / "elsewhere/settings.ini").find("Path_To=/saved\n"),
              std::string::npos);
    reset_program_state();
    Init_Tables();
    Load_Settings();
    EXPECT_EQ(va_str_Path_To, "/saved");
}

// After one run as root from a folder of root's, root's settings file sits beside the
// program. For every other user it counts as absent: their own settings live in their
// configuration folder, load from there and are saved there.
TEST_F(SettingsKept, AFileBesideTheProgramThatTheUserCannotReplaceCountsAsAbsent) {
    const char* const variable = "BRIMTAG_TEST_PROGRAM_FOLDER_OF_ROOT";
    if (testing::running_as_root()) {
        testing::temp_folder roots;
        ::chmod(roots.path().c_str(), 0755);
        write_file(roots / "brimtag.ini", "[BrimTag]\nPath_To=/root/only\n");
        ::chmod((roots / "brimtag.ini").c_str(), 0644);
        ::setenv(variable, roots.str().c_str(), 1);
        testing::run_as_unprivileged_user();
        ::unsetenv(variable);
        EXPECT_EQ(read_file(roots / "brimtag.ini"), "[BrimTag]\nPath_To=/root/only\n");
        return;
    }
    const char* const roots = std::getenv(variable);
    if (roots == nullptr) {
        GTEST_SKIP() << "needs a settings file of root's beside the program: run as root, "
                        "and the test runs itself as uid 65534 against one";
    }
    override_program_location(roots, "brimtag");
    EXPECT_EQ(settings_file_path(), config + "/brimtag.ini");
    write_file(config + "/brimtag.ini", "[BrimTag]\nPath_To=/mine\n");
    Load_Settings();
    EXPECT_EQ(va_str_Path_To, "/mine");
    va_str_Path_To = "/mine/too";
    Save_Settings();
    EXPECT_NE(read_file(config + "/brimtag.ini").find("Path_To=/mine/too\n"), std::string::npos);
}

// The user's own file that the user cannot read counts as absent too.
TEST_F(SettingsKept, AnUnreadableFileBesideTheProgramCountsAsAbsent) {
    if (testing::running_as_root()) { // root reads any file
        testing::run_as_unprivileged_user();
        return;
    }
    write_file(settings_path, "[BrimTag]\nPath_To=/hidden\n");
    ::chmod(settings_path.c_str(), 0);
    ::chmod(program.c_str(), 0555);
    EXPECT_EQ(settings_file_path(), config + "/brimtag.ini");
    ::chmod(program.c_str(), 0755);
}

} // namespace
} // namespace brimtag
