// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"
#include "settings/settings_location.h"

#include "tests/settings/settings_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace brimtag {
namespace {

using testing::permission_bits;
using testing::read_file;
using testing::write_file;

using SettingsLocation = testing::settings_fixture;

TEST_F(SettingsLocation, WritableProgramFolderKeepsTheFilesBesideTheProgram) {
    EXPECT_EQ(settings_file_path(), program + "/brimtag.ini");
    EXPECT_EQ(caption_file_path(), program + "/Label.ini");
    override_program_location(program, "brimtag-copy");
    EXPECT_EQ(settings_file_path(), program + "/brimtag-copy.ini");
}

TEST_F(SettingsLocation, ProgramFolderThatCannotBeWrittenUsesTheConfigFolder) {
    // A folder that is not there cannot be written, even by root.
    override_program_location(home / "no-such-folder", "brimtag");
    EXPECT_EQ(settings_file_path(), config + "/brimtag.ini");
    EXPECT_EQ(caption_file_path(), config + "/Label.ini");
}

TEST_F(SettingsLocation, ReadOnlyProgramFolderUsesTheConfigFolder) {
    if (testing::running_as_root()) { // root writes into any folder
        testing::run_as_unprivileged_user();
        return;
    }
    write_file(program + "/Label.ini", "[brimtag]\n");
    ::chmod(program.c_str(), 0555);
    EXPECT_EQ(settings_file_path(), config + "/brimtag.ini");
    // A file already beside the program stays in use there.
    EXPECT_EQ(caption_file_path(), program + "/Label.ini");
}

TEST_F(SettingsLocation, InstalledProgramUsesTheConfigFolderEvenWhereItsFolderIsWritable) {
    // <prefix>/bin/brimtag beside <prefix>/share/brimtag/: root may write into
    // /usr/bin, but what it leaves there outlives the package.
    const std::string prefix = home / "usr";
    write_file(prefix + "/share/brimtag/brimtag.html", "<html></html>");
    write_file(prefix + "/bin/Label.ini", "[brimtag]\n");
    override_program_location(prefix + "/bin", "brimtag");
    EXPECT_EQ(settings_file_path(), config + "/brimtag.ini");
    // A file already beside the program stays in use there.
    EXPECT_EQ(caption_file_path(), prefix + "/bin/Label.ini");
    // A portable copy in a folder named bin is no install.
    override_program_location(home / "portable/bin", "brimtag");
    write_file(home / "portable/bin/brimtag.html", "<html></html>");
    EXPECT_EQ(settings_file_path(), home / "portable/bin/brimtag.ini");
}

TEST_F(SettingsLocation, ConfigFolderFallsBackToTheHomeFolder) {
    override_program_location(home / "no-such-folder", "brimtag");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_file_path(), home / ".config/BrimTag/brimtag.ini");
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(settings_file_path(), home / ".config/BrimTag/brimtag.ini");
}

TEST_F(SettingsLocation, SaveCreatesAPrivateConfigFolderAndLoadFindsIt) {
    override_program_location(home / "no-such-folder", "brimtag");
    va_str_Path_To = "/media/target";
    Save_Settings();
    EXPECT_EQ(permission_bits(config), 0700u);
    EXPECT_EQ(permission_bits(config + "/brimtag.ini"), 0600u);

    reset_program_state();
    Init_Tables();
    Load_Settings();
    EXPECT_EQ(va_str_Path_To, "/media/target");
}

} // namespace
} // namespace brimtag
