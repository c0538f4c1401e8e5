// SPDX-License-Identifier: GPL-3.0-or-later
// The volumes a drive list offers, read from a mount table, and the volume of a path.

#include "browse/mounted_volumes.h"

#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Picks volumes out of a mount table in the format of /proc/self/mountinfo, where the fifth field
// is the mount point and the file system type follows the lone dash.
TEST(volumes, mountinfo_gives_root_and_the_users_drives_only) {
    // Both place and type count: /mnt/backup is kept but the tmpfs beside it is not, and /srv/data
    // is left out although it is an ext4 disk. The table writes a space as the octal escape \040,
    // which has to be decoded. /home is mounted twice and listed once, and the line that cannot be
    // parsed is passed over.
    const std::string mountinfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                  "23 22 0:5 / /proc rw - proc proc rw\n"
                                  "24 22 0:6 / /sys rw - sysfs sysfs rw\n"
                                  "25 22 0:7 / /run rw - tmpfs tmpfs rw\n"
                                  "26 22 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                                  "27 22 8:17 / /media/ann/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
                                  "28 22 0:40 / /mnt/scratch rw - tmpfs tmpfs rw\n"
                                  "29 22 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n"
                                  "30 22 8:34 / /srv/data rw - ext4 /dev/sdc2 rw\n"
                                  "31 26 0:41 / /home/ann/.cache/doc rw - fuse.portal portal rw\n"
                                  "32 22 8:35 / /run/media/ann/DISC rw - iso9660 /dev/sr0 ro\n"
                                  "33 22 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                                  "broken line\n";
    EXPECT_EQ(volumes_from_mountinfo(mountinfo),
              (std::vector<std::string>{"/", "/home", "/media/ann/USB STICK", "/mnt/backup",
                                        "/run/media/ann/DISC"}));
    // The root is offered even when the table names no mount.
    EXPECT_EQ(volumes_from_mountinfo(""), std::vector<std::string>{"/"});
}

// A volume holds a path only up to a whole folder name: "/homework" begins with "/home" but
// belongs to "/". "/media/ann" lies above the stick's mount point and so falls to the root as
// well.
TEST(volumes, a_path_belongs_to_the_longest_volume_that_holds_it) {
    const std::vector<std::string> volumes{"/", "/home", "/media/ann/STICK"};
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},
        {"/etc/x", "/"},
        {"/home", "/home"},
        {"/home/", "/home"},
        {"/home/ann/docs", "/home"},
        {"/homework", "/"},
        {"/media/ann/STICK/photos/", "/media/ann/STICK"},
        {"/media/ann", "/"},
    };
    for (const auto& [path, volume] : cases) {
        EXPECT_EQ(volume_of(volumes, path), std::optional<std::string>(volume)) << path;
    }
    // Texts without a leading slash belong to no volume, not even to the root.
    EXPECT_EQ(volume_of(volumes, ""), std::nullopt);
    EXPECT_EQ(volume_of(volumes, "home/ann"), std::nullopt);
}

} // namespace
} // namespace brimtag
