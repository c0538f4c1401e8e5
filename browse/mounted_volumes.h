// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// The volumes a drive list offers: "/" and the mount points a user sees as drives (under
// /home, /media, /mnt, /run/media), read from /proc/self/mountinfo, without pseudo file
// systems (proc, sysfs, tmpfs, cgroups, ...), hidden mount points or duplicates. Sorted,
// "/" first.
std::vector<std::string> mounted_volumes();

// The same from the text of a mountinfo file (for tests).
std::vector<std::string> volumes_from_mountinfo(std::string_view mountinfo);

// Tests that need a drive of their own give mounted_volumes() this mount table instead of
// /proc/self/mountinfo; an empty text gives the real one back.
void override_mount_table(std::string mountinfo);

// The listed volume that holds an absolute path: the longest mount point that is the path
// or one of its ancestors. Nothing for a path that is not absolute.
std::optional<std::string> volume_of(const std::vector<std::string>& volumes,
                                     std::string_view path);

} // namespace brimtag
