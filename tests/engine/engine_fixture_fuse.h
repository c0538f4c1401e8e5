#pragma once

// A FAT file system of the FUSE driver (fusefat) mounted over a folder for the length of a
// test: a target without unnamed files, without rename-without-replacing and without hard
// links, as camera cards and USB sticks are under such drivers. It needs root, /dev/fuse,
// mkfs.vfat and fusefat (scripts/setup.sh installs them); skip_reason() says what is
// missing.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace brimtag::testing {

class fat_fuse_mount {
public:
    // An image of `size_kib` KiB beside the folder, formatted and mounted over it.
    fat_fuse_mount(const std::string& folder, int size_kib)
        : folder_(folder), image_(folder + ".img") {
        if (::geteuid() != 0) {
            reason_ = "mounting a FUSE file system needs root";
        } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            reason_ = "there is no /dev/fuse";
        } else if (!on_path("mkfs.vfat") || !on_path("fusefat")) {
            reason_ = "mkfs.vfat or fusefat is not installed (scripts/setup.sh installs them)";
        } else if (!run("truncate -s " + std::to_string(size_kib) + "K '" + image_ +
                        "' && mkfs.vfat '" + image_ + "' >/dev/null 2>&1")) {
            reason_ = "cannot make a FAT image";
        } else if (!run("fusefat -o rw+ '" + image_ + "' '" + folder_ + "' >/dev/null 2>&1")) {
            reason_ = "fusefat cannot mount the image here";
        } else {
            mounted_ = true;
        }
    }
    ~fat_fuse_mount() {
        if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        std::filesystem::remove(image_, ignored);
    }
    fat_fuse_mount(const fat_fuse_mount&) = delete;
    fat_fuse_mount& operator=(const fat_fuse_mount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skip_reason() const { return reason_; }

private:
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }
    static bool on_path(const std::string& tool) {
        return run("command -v " + tool + " >/dev/null 2>&1");
    }

    std::string folder_;
    std::string image_;
    std::string reason_;
    bool mounted_ = false;
};

} // namespace brimtag::testing
