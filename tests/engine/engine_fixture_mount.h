// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File systems mounted for the length of a test (root only): a small tmpfs, to give the
// copy a full or read-only file system for real, and a file system of a given kind.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace brimtag::testing {

class tmpfs_mount {
public:
    tmpfs_mount(const std::string& folder, unsigned long flags, const std::string& options)
        : folder_(folder) {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    ~tmpfs_mount() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    tmpfs_mount(const tmpfs_mount&) = delete;
    tmpfs_mount& operator=(const tmpfs_mount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace brimtag::testing

namespace brimtag::testing {

// A new file system of that kind mounted over a folder for the length of a test (root
// only): ext4, xfs or btrfs made by its mkfs with the defaults in an image file beside the
// folder, on a loop device; tmpfs as it is. skip_reason() says what is missing.
class file_system_mount {
public:
    file_system_mount(const std::string& folder, const std::string& kind, int size_mib)
        : folder_(folder), image_(folder + ".img") {
        std::filesystem::create_directories(folder);
        if (::geteuid() != 0) {
            reason_ = "mounting a file system needs root";
        } else if (kind == "tmpfs") {
            mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0,
                               ("size=" + std::to_string(size_mib) + "m").c_str()) == 0;
        } else if (std::system(("command -v mkfs." + kind + " >/dev/null 2>&1").c_str()) != 0) {
            reason_ = "mkfs." + kind + " is not installed (scripts/setup.sh installs it)";
        } else if (::access("/dev/loop-control", F_OK) != 0) {
            reason_ = "there are no loop devices here";
        } else {
            const std::string force = kind == "ext4" ? "-F" : "-f";
            const std::string command = "truncate -s " + std::to_string(size_mib) + "M '" + image_ +
                                        "' && mkfs." + kind + " -q " + force + " '" + image_ +
                                        "' >/dev/null 2>&1 && mount -o loop '" + image_ + "' '" +
                                        folder + "' >/dev/null 2>&1";
            mounted_ = std::system(command.c_str()) == 0;
        }
        if (reason_.empty() && !mounted_) {
            reason_ = "a " + kind + " file system cannot be mounted here (no loop device?)";
        }
    }
    ~file_system_mount() {
        // The loop device goes with the last unmount (mount -o loop sets it to clear itself).
        if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        std::filesystem::remove(image_, ignored);
    }
    file_system_mount(const file_system_mount&) = delete;
    file_system_mount& operator=(const file_system_mount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skip_reason() const { return reason_; }

private:
    std::string folder_;
    std::string image_;
    std::string reason_;
    bool mounted_ = false;
};

} // namespace brimtag::testing
