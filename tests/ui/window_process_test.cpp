// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in window mode: closed by the system, and asked for without a desktop.

#include "tests/ui/window_process.h"

#include "platform/window_raise.h"
#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace brimtag::testing {
namespace {

// Connections to the window's raise socket that never say a word, held open.
class silent_requesters {
public:
    silent_requesters(const std::string& path, int count) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(),
                    std::min(path.size(), sizeof address.sun_path - 1));
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                fds_.push_back(fd);
            } else {
                ::close(fd);
            }
        }
    }
    ~silent_requesters() {
        for (const int fd : fds_) {
            ::close(fd);
        }
    }
    silent_requesters(const silent_requesters&) = delete;
    silent_requesters& operator=(const silent_requesters&) = delete;
    std::size_t connected() const { return fds_.size(); }

private:
    std::vector<int> fds_;
};

class window_process_test : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { isolate_environment(home_); }

    temp_folder home_;
    temp_folder program_;
    temp_folder source_;
    temp_folder target_;
};

TEST_P(window_process_test, a_closing_signal_closes_the_window_and_saves_the_settings) {
    const int signal_number = GetParam();
    write_file(program_ / "brimtag.ini", "[BrimTag]\nAddText_Figure=7\nPath_From=" + source_.str() +
                                             "\nPath_To=" + target_.str() +
                                             "/\n[AddText_Front]\n0=(\n");
    window_process program(program_.str(), {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_until_catching(signal_number, 60000)) << program.output();
    ASSERT_TRUE(program.send(signal_number));
    EXPECT_EQ(program.wait_for_exit(60000), 0) << program.output();

    // Form_Unload wrote every value: the figure and the folders as the window had them,
    // the histories with all their keys.
    const std::string settings = read_file(program_ / "brimtag.ini");
    EXPECT_NE(settings.find("AddText_Figure=7\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Path_From=" + source_.str() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Path_To=" + target_.str() + "\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[AddText_Front]\n0=(\n1=\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[FilePattern_To]\n0=\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\n40=\n"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(signals, window_process_test, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGHUP ? "SIGHUP"
                                                                       : "SIGINT");
                         });

// A second start while the window runs: without arguments at the desktop it brings the
// window to the front; elsewhere, or with arguments, it says that nothing was copied.
TEST(second_start_test, brings_the_running_window_to_the_front_and_ends_with_status_3) {
    temp_folder home;
    isolate_environment(home);
    temp_folder program_folder;
    window_process window(program_folder.str(), {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:99"});
    ASSERT_TRUE(window.started());
    ASSERT_TRUE(window.wait_until_catching(SIGTERM, 60000)) << window.output();

    ::setenv("DISPLAY", ":99", 1); // a desktop session, as far as the second start can tell
    // Requesters that connect and say nothing hold up nobody: each would once have kept
    // the window from the next request for a second, longer than the start waits.
    const silent_requesters silent(window_socket_path("brimtag"), 6);
    EXPECT_EQ(silent.connected(), 6u);
    const process_result raised = run_process(brimtag_executable(), {});
    EXPECT_EQ(raised.exit_status, 3);
    EXPECT_EQ(raised.standard_error, "brimtag: brimtag is already running for this user; its "
                                     "window was brought to the front (exit status 3)\n");
    const process_result batch = run_process(brimtag_executable(), {"-f2"});
    EXPECT_EQ(batch.exit_status, 3);
    EXPECT_EQ(batch.standard_error,
              "brimtag: another brimtag is running for this user; nothing was copied (exit status "
              "3)\n");
    ::unsetenv("DISPLAY");
    const process_result elsewhere = run_process(brimtag_executable(), {});
    EXPECT_EQ(elsewhere.exit_status, 3);
    EXPECT_EQ(elsewhere.standard_error, batch.standard_error);

    ASSERT_TRUE(window.send(SIGTERM));
    EXPECT_EQ(window.wait_for_exit(60000), 0) << window.output();
    EXPECT_FALSE(entry_exists(window_socket_path("brimtag")));
}

TEST(window_without_desktop_test, says_how_to_run_a_batch_and_ends_with_status_4) {
    temp_folder home;
    isolate_environment(home);
    temp_folder program_folder;
    window_process program(program_folder.str(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.wait_for_exit(60000), 4);
    const std::string output = program.output();
    EXPECT_NE(output.find("desktop session"), std::string::npos) << output;
    EXPECT_NE(output.find("brimtag --help"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    // Nothing was written: the window never started.
    EXPECT_FALSE(entry_exists(program_folder / "brimtag.ini"));
}

} // namespace
} // namespace brimtag::testing
