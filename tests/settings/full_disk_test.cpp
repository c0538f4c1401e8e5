// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "tests/settings/settings_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace brimtag {
namespace {

using testing::folder_listing;
using testing::read_file;
using testing::write_file;

// The program folder on a tiny file system of its own, filled to the last byte.
class SettingsFullDisk : public testing::settings_fixture {
protected:
    void SetUp() override {
        // The base set-up runs first, since the mount point is made below home.
        settings_fixture::SetUp();
        if (!testing::running_as_root()) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        disk = home / "disk";
        std::filesystem::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (errno " << errno << ")";
        }
        // Set after the mount succeeded, since GoogleTest runs TearDown even when SetUp skipped,
        // and nothing may be unmounted then.
        mounted = true;
        override_program_location(disk, "brimtag");
    }

    void TearDown() override {
        // The unmount precedes the base's TearDown because a folder cannot be removed while a file
        // system is mounted on it. MNT_DETACH works even if a file there is still open.
        if (mounted) {
            ::umount2(disk.c_str(), MNT_DETACH);
        }
        settings_fixture::TearDown();
    }

    // Writes a filler file until the file system refuses another byte.
    void fill_the_disk() {
        const int fd = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, 'f');
        // Chunks of 4096 bytes go first; the single bytes after them use up any rest.
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        while (::write(fd, chunk.data(), 1) > 0) {
        }
        ::close(fd);
    }

    std::string disk;
    bool mounted = false;
};

TEST_F(SettingsFullDisk, InterruptedSaveLeavesThePreviousFileWhole) {
    const std::string path = disk + "/brimtag.ini";
    const std::string previous = "[BrimTag]\nAddText_Figure=3\nPath_From=/from\nPath_To=/to\n"
                                 "[DateTimeFormat]\n0=yyyymmdd\n";
    write_file(path, previous);
    fill_the_disk();

    va_num_AddText_Figure = 9;
    va_str_Path_To = "/somewhere/else";
    for (int i = 0; i <= 40; ++i) {
        va_var_FilePattern_To[i] = "*." + std::to_string(i);
    }
    Save_Settings();
    EXPECT_EQ(read_file(path), previous);
    // No third name may be left behind by the failed save, such as a half-written temporary file.
    EXPECT_EQ(folder_listing(disk), "brimtag.ini filler");

    // With room again the same save goes through.
    ::unlink((disk + "/filler").c_str());
    // The changed values are still in memory, so the retry needs no new assignments.
    Save_Settings();
    EXPECT_NE(read_file(path).find("Path_To=/somewhere/else"), std::string::npos);
}

} // namespace
} // namespace brimtag
