// SPDX-License-Identifier: GPL-3.0-or-later
// What a copy keeps of its source's access, through the real program: the ACL, whatever
// the target folder would hand down, so that the copy is never open to more people than
// its source; the user.* attributes; and, where the target keeps no ACLs, group bits
// narrowed to what the ACL grants the owning group, said once.

#include "tests/e2e/batch_fixture.h"

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

// The ACL of a file as getfacl gives it, numbers for names and without the header.
std::string acl_of(const std::string& path) {
    const process_result result =
        run_process("/usr/bin/getfacl", {"-n", "--omit-header", "--absolute-names", path});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    return result.standard_output;
}

void set_acl(const std::string& path, const char* spec, bool default_acl = false) {
    std::vector<std::string> arguments;
    if (default_acl) {
        arguments.push_back("-d");
    }
    arguments.insert(arguments.end(), {"-m", spec, path});
    const process_result result = run_process("/usr/bin/setfacl", arguments);
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
}

mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string attribute(const std::string& path, const char* name) {
    std::string value(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(size));
}

using Acl = batch_test;

// Each row twice: one file alone is copied by the run's own thread, a run of several has
// most of them written ahead by the copy workers.
TEST_F(Acl, TheCopyBearsTheSourcesAclWhateverTheFolderHandsDown) {
    if (access("/usr/bin/getfacl", X_OK) != 0) {
        GTEST_SKIP() << "getfacl is not installed (scripts/setup.sh installs it)";
    }
    struct row {
        const char* what;
        mode_t mode;
        const char* acl;         // nullptr: none beyond the bits
        const char* handed_down; // the target folder's default ACL; nullptr: none
    };
    const std::vector<row> rows{
        {"a named user", 0640, "u:65534:rw-", nullptr},
        {"a named group within a narrower mask", 0640, "g:65534:rwx,m::r--", nullptr},
        {"the owning group shut out, a named user let in", 0600, "g::---,u:65534:rw-,m::rw-",
         nullptr},
        {"no ACL into a folder that hands one down", 0640, nullptr,
         "u:65534:rwx,g::rwx,o::rwx,m::rwx"},
        {"an ACL into a folder that hands another down", 0600, "u:65534:r--", "g:65534:rwx,o::rwx"},
        // The new file bears no ACL of its own, only bits narrower than the source's.
        {"no ACL into a folder that hands down narrower bits", 0640, nullptr, "g::---,o::---"},
        {"bits the creation mask would take", 0666, nullptr, nullptr},
    };
    struct creation_mask {
        mode_t before = ::umask(022);
        ~creation_mask() { ::umask(before); }
    } const mask;
    for (const int files : {1, 6}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const row& r = rows[i];
            SCOPED_TRACE(std::string(r.what) + ", " + std::to_string(files) + " file(s)");
            const std::string stem = "s" + std::to_string(files) + "_" + std::to_string(i) + "_";
            const std::string target = dst("t" + std::to_string(files) + "_" + std::to_string(i));
            fs::create_directories(target);
            if (r.handed_down != nullptr) {
                set_acl(target, r.handed_down, true);
            }
            std::vector<std::string> arguments{"-p" + target};
            for (int k = 0; k < files; ++k) {
                const std::string source = src(stem + std::to_string(k) + ".txt");
                write_file(source, "content");
                ASSERT_EQ(::chmod(source.c_str(), r.mode), 0);
                if (r.acl != nullptr) {
                    set_acl(source, r.acl);
                }
                arguments.push_back(source);
            }
            const process_result result = run(arguments);
            ASSERT_EQ(result.exit_status, 0) << result.standard_output << result.standard_error;
            for (int k = 0; k < files; ++k) {
                const std::string source = src(stem + std::to_string(k) + ".txt");
                const std::string copy = target + "/" + stem + std::to_string(k) + "0.txt";
                EXPECT_EQ(acl_of(copy), acl_of(source)) << copy;
                EXPECT_EQ(mode_of(copy), mode_of(source)) << copy;
            }
        }
    }
}

TEST_F(Acl, UserAttributesTravelWithTheCopyAndNoOthers) {
    const std::string source = src("a.txt");
    ASSERT_EQ(::setxattr(source.c_str(), "user.xdg.tags", "holiday", 7, 0), 0);
    ASSERT_EQ(::setxattr(source.c_str(), "user.baloo.rating", "8", 1, 0), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::setxattr(source.c_str(), "trusted.brimtag-test", "x", 1, 0), 0);
    }
    const process_result result = run({"-p{dst}", "{src}/a.txt"});
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(attribute(dst("a0.txt"), "user.xdg.tags"), "holiday");
    EXPECT_EQ(attribute(dst("a0.txt"), "user.baloo.rating"), "8");
    if (root) {
        EXPECT_EQ(attribute(dst("a0.txt"), "trusted.brimtag-test"), "(none)");
    }
}

// ramfs keeps permission bits but no ACLs and no extended attributes.
TEST_F(Acl, WhereTheTargetKeepsNoAclsTheGroupBitsAreNarrowedAndItIsSaidOnce) {
    if (::geteuid() != 0 || access("/usr/bin/setfacl", X_OK) != 0) {
        GTEST_SKIP() << "mounting a ramfs needs root, and the sources' ACLs setfacl";
    }
    const std::string target = dst("ramfs");
    fs::create_directories(target);
    if (::mount("ramfs", target.c_str(), "ramfs", 0, nullptr) != 0) {
        GTEST_SKIP() << "no ramfs can be mounted here";
    }
    struct unmount {
        std::string folder;
        ~unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } const mounted{target};
    struct row {
        const char* name;
        mode_t mode;
        const char* acl;
        mode_t copied; // the copy's bits
    };
    const std::vector<row> rows{
        {"shut.txt", 0600, "g::---,u:65534:rw-,m::rw-", 0600},
        {"read.txt", 0600, "g::r--,u:65534:rw-,m::rw-", 0640},
        {"masked.txt", 0600, "g::rw-,g:65534:r--,m::r--", 0640},
        {"plain.txt", 0664, nullptr, 0664},
    };
    std::vector<std::string> arguments{"-p" + target};
    for (const row& r : rows) {
        write_file(src(r.name), "content");
        ASSERT_EQ(::chmod(src(r.name).c_str(), r.mode), 0);
        if (r.acl != nullptr) {
            set_acl(src(r.name), r.acl);
        }
        arguments.push_back(src(r.name));
    }
    const process_result result = run(arguments);
    ASSERT_EQ(result.exit_status, 0) << result.standard_output << result.standard_error;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string copy = r.name;
        copy.insert(copy.size() - 4, "0");
        EXPECT_EQ(mode_of(target + "/" + copy), r.copied);
    }
    const std::string line = "brimtag: '" + target +
                             "': this file system keeps no ACLs, so a copy of a file with one "
                             "has only its owning group's rights there\n";
    const std::size_t at = result.standard_error.find(line);
    EXPECT_NE(at, std::string::npos) << result.standard_error;
    EXPECT_EQ(result.standard_error.find(line, at + 1), std::string::npos) << "said twice";
}

} // namespace
} // namespace brimtag::testing
