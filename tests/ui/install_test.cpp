// SPDX-License-Identifier: GPL-3.0-or-later
// cmake --install puts the program, its help document, its menu entry and its icon where
// Linux desktops look for them, and the installed program finds its help document.

#include "tests/support/test_support.h"
#include "ui/kit/drag_data.h"
#include "ui/kit/help_viewer.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

TEST(install_test, a_build_keeps_the_help_document_beside_the_program) {
    const std::string program = brimtag_executable();
    const std::string beside = program.substr(0, program.rfind('/')) + "/brimtag.html";
    EXPECT_NE(read_file(beside).find("<title>BrimTag help</title>"), std::string::npos);
}

// Installs this build under the prefix; false when cmake failed.
bool install_into(const temp_folder& prefix) {
    const std::string command = quoted(BRIMTAG_CMAKE_COMMAND) + " --install " +
                                quoted(BRIMTAG_BUILD_FOLDER) + " --prefix " + quoted(prefix.str()) +
                                " > /dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(install_test, the_install_holds_program_help_menu_entry_and_icon) {
    temp_folder prefix;
    ASSERT_TRUE(install_into(prefix));

    const std::string program = prefix / "bin/brimtag";
    struct stat info {};
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    const std::string help = prefix / "share/brimtag/brimtag.html";
    EXPECT_TRUE(entry_exists(help));
    const std::string entry = prefix / "share/applications/org.brimtag.BrimTag.desktop";
    const std::string desktop = read_file(entry);
    EXPECT_NE(desktop.find("\nExec=brimtag\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=brimtag\n"), std::string::npos) << desktop;
    EXPECT_NE(read_file(prefix / "share/icons/hicolor/scalable/apps/brimtag.svg").find("<svg"),
              std::string::npos);

    // The installed program's help file is <prefix>/bin/brimtag.hlp.
    EXPECT_EQ(help_document_url(program + ".hlp"), file_url_of(help));
}

TEST(install_test, the_menu_entry_passes_the_desktop_file_check) {
    if (std::system("command -v desktop-file-validate > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    }
    temp_folder prefix;
    ASSERT_TRUE(install_into(prefix));
    const std::string entry = prefix / "share/applications/org.brimtag.BrimTag.desktop";
    const std::string validate = "desktop-file-validate " + quoted(entry);
    EXPECT_EQ(std::system(validate.c_str()), 0) << validate;
}

} // namespace
} // namespace brimtag::testing
