// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A FAT or exFAT file system of a FUSE driver (fusefat, exfat-fuse) mounted over a folder
// for the length of a test: a target without unnamed files, without rename-without-
// replacing and without hard links, as camera cards and USB sticks are under such drivers.
// It needs root, /dev/fuse and the driver and its mkfs (scripts/setup.sh installs them),
// and for exFAT a free loop device; skip_reason() says what is missing.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace brimtag::testing {

enum class fuse_kind { fat, exfat };

class fuse_mount {
public:
    // An image of `size_kib` KiB beside the folder, formatted and mounted over it.
    fuse_mount(const std::string& folder, fuse_kind kind, int size_kib)
        : folder_(folder), image_(folder + ".img") {
        const bool fat = kind == fuse_kind::fat;
        const std::string mkfs = fat ? "mkfs.vfat" : "mkfs.exfat";
        const std::string driver = fat ? "fusefat" : "mount.exfat-fuse";
        if (::geteuid() != 0) {
            reason_ = "mounting a FUSE file system needs root";
        } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            reason_ = "there is no /dev/fuse";
        } else if (!on_path(mkfs) || !on_path(driver) || (!fat && !on_path("losetup"))) {
            reason_ = mkfs + " or " + driver + " is not installed (scripts/setup.sh installs them)";
        } else if (!run("truncate -s " + std::to_string(size_kib) + "K '" + image_ + "' && " +
                        mkfs + " '" + image_ + "' >/dev/null 2>&1")) {
            reason_ = "cannot make the image";
        } else if (fat) {
            mounted_ = run("fusefat -o rw+ '" + image_ + "' '" + folder_ + "' >/dev/null 2>&1");
        } else {
            loop_ = output_of("losetup -f --show '" + image_ + "' 2>/dev/null");
            mounted_ = !loop_.empty() &&
                       run("mount.exfat-fuse '" + loop_ + "' '" + folder_ + "' >/dev/null 2>&1");
        }
        if (reason_.empty() && !mounted_) {
            reason_ = driver + " cannot mount the image here (no loop device?)";
        }
    }
    ~fuse_mount() {
        if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (!loop_.empty()) {
            run("losetup -d '" + loop_ + "' >/dev/null 2>&1");
        }
        std::error_code ignored;
        std::filesystem::remove(image_, ignored);
    }
    fuse_mount(const fuse_mount&) = delete;
    fuse_mount& operator=(const fuse_mount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skip_reason() const { return reason_; }

private:
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }
    static bool on_path(const std::string& tool) {
        return run("command -v " + tool + " >/dev/null 2>&1");
    }
    // The first line the command prints.
    static std::string output_of(const std::string& command) {
        std::string line;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 256> text{};
            if (std::fgets(text.data(), text.size(), pipe) != nullptr) {
                line = text.data();
            }
            ::pclose(pipe);
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        return line;
    }

    std::string folder_;
    std::string image_;
    std::string loop_;
    std::string reason_;
    bool mounted_ = false;
};

} // namespace brimtag::testing
