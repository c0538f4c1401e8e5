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
    // The result travels back as the exit status, which keeps only eight bits, so the enum's
    // values must fit in 0 to 255. The child leaves through _exit, so the exit handlers and
    // destructors it copied from the test program do not run in it. A lock it took ends with it,
    // which leaves the name free for the next caller.
    const pid_t child = ::fork();
    if (child == 0) {
        std::string problem;
        ::_exit(static_cast<int>(acquire_instance_lock(base_name, problem)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<instance_lock_result>(WEXITSTATUS(status));
}

class InstanceLock : public ::testing::Test {
protected:
    // The tests count on this to make the folder runtime under home and to send the locks there:
    // one puts a symlink in it, another changes its mode.
    void SetUp() override { testing::isolate_environment(home); }
    temp_folder home;
};

TEST_F(InstanceLock, ASecondInstanceOfTheSameNameFindsItHeld) {
    std::string problem;
    ASSERT_EQ(lock_in_child("alpha"), instance_lock_result::acquired);
    // The child before this has ended, so the name is free again. This process then keeps the
    // lock, as nothing here releases it, and the other tests use names of their own.
    ASSERT_EQ(acquire_instance_lock("alpha", problem), instance_lock_result::acquired);
    EXPECT_EQ(lock_in_child("alpha"), instance_lock_result::held_elsewhere);
    // Another base name is another program.
    EXPECT_EQ(lock_in_child("beta"), instance_lock_result::acquired);
    EXPECT_EQ(instance_lock_path("alpha"), home / "runtime/alpha.lock");
}

// A cron job started while no session was open locked under the home alone; a start in
// the session, which has the runtime folder too, meets it there.
TEST_F(InstanceLock, AStartWithTheRuntimeFolderMeetsOneThatHadOnlyTheHome) {
    const std::string runtime = home / "session-runtime";
    const std::string cache = home / "home-cache";
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(cache.c_str(), 0700);
    std::string problem;
    // Only the cache folder is given, so the lock file in the runtime folder stays untaken. The
    // child below could lock there without trouble, and finds the name held only if it goes on to
    // try the cache folder too.
    ASSERT_EQ(acquire_instance_lock_in({cache}, "zeta", problem), instance_lock_result::acquired);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string unused;
        ::_exit(static_cast<int>(acquire_instance_lock_in({runtime, cache}, "zeta", unused)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(static_cast<instance_lock_result>(WEXITSTATUS(status)),
              instance_lock_result::held_elsewhere);
}

TEST_F(InstanceLock, NeverFollowsASymlinkPlantedAsTheLock) {
    const std::string victim = home / "victim";
    testing::write_file(victim, "keep");
    ASSERT_EQ(::symlink(victim.c_str(), (home / "runtime/delta.lock").c_str()), 0);
    EXPECT_EQ(lock_in_child("delta"), instance_lock_result::unavailable);
    // Unchanged text shows that the refused attempt did not truncate or write the link's target
    // either.
    EXPECT_EQ(testing::read_file(victim), "keep");
}

// The lock's folder from the user id, a runtime root standing for /run/user and the home
// of the password database; HOME, XDG_RUNTIME_DIR and XDG_CACHE_HOME play no part.
TEST_F(InstanceLock, ItsFolderComesFromWhoTheUserIsAndIsAlwaysPrivate) {
    const uid_t me = ::geteuid();
    const uid_t other = me == 0 ? 65534 : 0; // another user, where we may give files away
    // Each row's make puts the folders into one state before the lock folder is asked for. The
    // functions are plain pointers, so the lambdas capture nothing and get all they need as
    // arguments.
    struct row {
        const char* what;
        bool needs_root;
        void (*make)(const std::string& runtime, const std::string& home, uid_t other);
        const char* folder; // under the test's folder; "" for none
        const char* problem;
    };
    const std::vector<row> rows{
        {"the runtime folder", false,
         [](const std::string& runtime, const std::string&, uid_t) {
             ::mkdir(runtime.c_str(), 0700);
         },
         "run/ID", ""},
        {"no runtime folder", false, [](const std::string&, const std::string&, uid_t) {},
         "home/.cache/BrimTag", ""},
        {"a runtime folder others may write to", false,
         [](const std::string& runtime, const std::string&, uid_t) {
             ::mkdir(runtime.c_str(), 0700);
             ::chmod(runtime.c_str(), 0777);
         },
         "home/.cache/BrimTag", ""},
        {"a runtime folder that is a symlink", false,
         [](const std::string& runtime, const std::string& home, uid_t) {
             // The link leads to a real folder of this same user, so the owner of the target gives
             // no reason to refuse it.
             EXPECT_EQ(::symlink(home.c_str(), runtime.c_str()), 0);
         },
         "home/.cache/BrimTag", ""},
        {"a runtime folder of another user", true,
         [](const std::string& runtime, const std::string&, uid_t other) {
             ::mkdir(runtime.c_str(), 0700);
             // A failed ASSERT returns from this lambda only, so the row is marked failed but the
             // loop still goes on with it.
             ASSERT_EQ(::chown(runtime.c_str(), other, other), 0);
         },
         "home/.cache/BrimTag", ""},
        {"the cache folder made first by another user", true,
         [](const std::string&, const std::string& home, uid_t other) {
             ::mkdir((home + "/.cache").c_str(), 0755);
             ::mkdir((home + "/.cache/BrimTag").c_str(), 0700);
             // The mode 0700 looks private, so only the owner gives this folder away. The expected
             // answer is no folder at all, with the reason in the problem text.
             ASSERT_EQ(::chown((home + "/.cache/BrimTag").c_str(), other, other), 0);
         },
         "", "/.cache/BrimTag is not a private folder of this user"},
        {"a home others may write to", false,
         [](const std::string&, const std::string& home, uid_t) { ::chmod(home.c_str(), 0777); },
         "", "others may write to it"},
        {"no home", false,
         [](const std::string&, const std::string& home, uid_t) { ::rmdir(home.c_str()); }, "",
         "is missing"},
    };
    ::unsetenv("BRIMTAG_LOCK_FOLDER");
    // The variable is unset first because a folder it names, as the checks after the loop show,
    // could answer in place of the one each row prepares.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needs_root && me != 0) {
            continue; // only root can give a folder to another user
        }
        // A fresh place for each row, so that no folder or mode left by one row can decide the
        // next.
        const temp_folder place;
        ::mkdir((place / "run").c_str(), 0755);
        ::mkdir((place / "home").c_str(), 0755);
        // The runtime folder is named by the user id but not made here; whether it exists, and
        // how, is up to the row.
        const std::string runtime = place / ("run/" + std::to_string(me));
        r.make(runtime, place / "home", other);
        std::string problem;
        const std::string folder = instance_lock_folder(me, place / "run", place / "home", problem);
        std::string expected = r.folder;
        // The id is known only at run time: for user 1000, run/ID becomes run/1000.
        if (const std::size_t id = expected.find("ID"); id != std::string::npos) {
            expected.replace(id, 2, std::to_string(me));
        }
        EXPECT_EQ(folder, expected.empty() ? std::string() : place / expected);
        // An empty expected problem is found in any text, so the rows that do get a folder leave
        // the problem unchecked.
        EXPECT_NE(problem.find(r.problem), std::string::npos) << problem;
        if (!folder.empty()) {
            struct stat info {};
            // lstat looks at the folder itself, so a symlink given as the answer would not pass
            // for its target. The mask 077 keeps the bits of group and others: 0700 leaves 0,
            // while 0755 would leave 055.
            ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, me);
            EXPECT_EQ(info.st_mode & 077, 0u);
        }
    }
    std::string problem;
    EXPECT_EQ(instance_lock_folder(me, "/nonexistent-run", "", problem), "");
    EXPECT_NE(problem.find("the password database gives no home folder"), std::string::npos);

    // Named for a sandbox: used only when it is private too.
    ::setenv("BRIMTAG_LOCK_FOLDER", (home / "runtime").c_str(), 1);
    // Neither the runtime root nor the home can give a folder here, so the answer can only come
    // from the variable.
    EXPECT_EQ(instance_lock_folder(me, "/nonexistent-run", "", problem), home / "runtime");
    ::chmod((home / "runtime").c_str(), 0777);
    EXPECT_EQ(instance_lock_folder(me, "/nonexistent-run", "", problem), "");
    EXPECT_NE(problem.find("BRIMTAG_LOCK_FOLDER"), std::string::npos) << problem;
    // The child inherits the variable, so the refused folder also reaches the lock itself, which
    // reports unavailable and not held elsewhere.
    EXPECT_EQ(lock_in_child("epsilon"), instance_lock_result::unavailable);
}

TEST(CommandLine, TextIsTheArgumentsJoinedBySingleSpaces) {
    set_command_line_arguments({"-f3", "a b", "", "\t"});
    // The empty argument still gets its separators, hence two spaces before the tab. Nothing is
    // quoted, so the text cannot be split back into the four arguments.
    EXPECT_EQ(command_line_text(), "-f3 a b  \t");
    EXPECT_EQ(command_line_arguments().size(), 4u);
    set_command_line_arguments({});
    EXPECT_EQ(command_line_text(), "");
}

TEST(ProgramLocation, NamesTheRunningExecutable) {
    // This holds only while the test program is built under this very name.
    EXPECT_EQ(executable_base_name(), "platform_tests");
    EXPECT_TRUE(testing::entry_exists(program_folder() + "/platform_tests"));
    override_program_location("/opt/x", "other");
    EXPECT_EQ(program_folder(), "/opt/x");
    EXPECT_EQ(executable_base_name(), "other");
    // Two empty strings bring back the real location, which later tests in this process would
    // otherwise not see.
    override_program_location("", "");
    EXPECT_EQ(executable_base_name(), "platform_tests");
}

TEST(Clock, CanBePinned) {
    set_clock_source([] { return local_date_time{2003, 1, 15, 9, 5, 7}; });
    EXPECT_EQ(current_local_date_time(), (local_date_time{2003, 1, 15, 9, 5, 7}));
    // A null source returns to the real clock. The pinned year 2003 lies below the bound, so a pin
    // left in place would fail the next check.
    set_clock_source(nullptr);
    EXPECT_GE(current_local_date_time().year, 2024);
}

TEST(DesktopSession, NeedsADisplayName) {
    testing::temp_folder home;
    testing::isolate_environment(home);
    EXPECT_FALSE(has_desktop_session());
    ::setenv("DISPLAY", "", 1);
    // A variable that is set but empty counts as no display.
    EXPECT_FALSE(has_desktop_session());
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    // DISPLAY is still empty here, so the Wayland name alone is enough; the last check shows the
    // same for DISPLAY.
    EXPECT_TRUE(has_desktop_session());
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_TRUE(has_desktop_session());
    ::unsetenv("DISPLAY");
}

} // namespace
} // namespace brimtag
