// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small tmpfs mounted over a folder for the length of a test (root only), to give the
// copy a full or read-only file system for real.

#include <string>
#include <sys/mount.h>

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
