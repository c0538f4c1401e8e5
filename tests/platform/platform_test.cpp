// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/desktop_session.h"
#include "platform/instance_lock.h"
#include "platform/program_location.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimtag {
namespace {

using testing::temp_folder;

// Runs the instance test in a child process, which holds no lock of ours.
instance_lock_result lock_in_child(const std::string& base_name) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(static_cast<int>(acquire_instance_lock(base_name)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<instance_lock_result>(WEXITSTATUS(status));
}

class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override { testing::isolate_environment(home); }
    temp_folder home;
};

TEST_F(InstanceLock, ASecondInstanceOfTheSameNameFindsItHeld) {
    ASSERT_EQ(lock_in_child("alpha"), instance_lock_result::acquired);
    ASSERT_EQ(acquire_instance_lock("alpha"), instance_lock_result::acquired);
    EXPECT_EQ(lock_in_child("alpha"), instance_lock_result::held_elsewhere);
    // Another base name is another program.
    EXPECT_EQ(lock_in_child("beta"), instance_lock_result::acquired);
    EXPECT_EQ(instance_lock_path("alpha"), home / "runtime/alpha.lock");
}

TEST_F(InstanceLock, DoesNotTrustARuntimeFolderOthersCanWrite) {
    ::chmod((home / "runtime").c_str(), 0777);
    EXPECT_EQ(instance_lock_path("gamma"), home / "cache/BrimTag/gamma.lock");
    EXPECT_EQ(lock_in_child("gamma"), instance_lock_result::acquired);
}

TEST_F(InstanceLock, NeverFollowsASymlinkPlantedAsTheLock) {
    const std::string victim = home / "victim";
    testing::write_file(victim, "keep");
    ASSERT_EQ(::symlink(victim.c_str(), (home / "runtime/delta.lock").c_str()), 0);
    EXPECT_EQ(lock_in_child("delta"), instance_lock_result::unavailable);
    EXPECT_EQ(testing::read_file(victim), "keep");
}

TEST(CommandLine, TextIsTheArgumentsJoinedBySingleSpaces) {
    set_command_line_arguments({"-f3", "a b", "", "\t"});
    EXPECT_EQ(command_line_text(), "-f3 a b  \t");
    EXPECT_EQ(command_line_arguments().size(), 4u);
    set_command_line_arguments({});
    EXPECT_EQ(command_line_text(), "");
}

TEST(ProgramLocation, NamesTheRunningExecutable) {
    EXPECT_EQ(executable_base_name(), "platform_tests");
    EXPECT_TRUE(testing::entry_exists(program_folder() + "/platform_tests"));
    override_program_location("/opt/x", "other");
    EXPECT_EQ(program_folder(), "/opt/x");
    EXPECT_EQ(executable_base_name(), "other");
    override_program_location("", "");
    EXPECT_EQ(executable_base_name(), "platform_tests");
}

TEST(Clock, CanBePinned) {
    set_clock_source([] { return local_date_time{2003, 1, 15, 9, 5, 7}; });
    EXPECT_EQ(current_local_date_time(), (local_date_time{2003, 1, 15, 9, 5, 7}));
    set_clock_source(nullptr);
    EXPECT_GE(current_local_date_time().year, 2024);
}

TEST(DesktopSession, NeedsADisplayName) {
    testing::temp_folder home;
    testing::isolate_environment(home);
    EXPECT_FALSE(has_desktop_session());
    ::setenv("DISPLAY", "", 1);
    EXPECT_FALSE(has_desktop_session());
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(has_desktop_session());
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(has_desktop_session());
    ::unsetenv("DISPLAY");
}

} // namespace
} // namespace brimtag
