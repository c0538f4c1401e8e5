// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM in the middle of a copy run: the window closes as by its close button, the
// settings are saved, and the program ends there, leaving neither the copy's temporary
// file nor a partial copy under a composed name.

#include "tests/ui/window_fixture.h"

#include "engine/copy_scope.h"
#include "state/mod_brimtag.h"
#include "ui/close_on_signal.h"

#include <QTimer>
#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace brimtag::testing {
namespace {

// true: the copy waits under a hidden name of its own; false: as an unnamed file where
// the file system has them.
class close_during_copy_test : public window_test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        window_test::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
        write_file(source_ / "big.bin", std::string(std::size_t{64} << 20, 'b'));
        write_saved_folders("1");
        show_window();
    }

    bool hidden_temporary_exists() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(target_.path(), error)) {
            if (entry.path().filename().string().rfind(".brimtag-", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    // Runs in the child: the window closes on SIGTERM as in the program, and the signal
    // comes while the big file is being copied.
    void copy_and_receive_sigterm() {
        const copy_scope way(nullptr, nullptr,
                             GetParam() ? copy_way::hidden_rename : copy_way::unnamed_file);
        close_on_signal closing;
        if (!closing.install([this] { form().form().Unload(); })) {
            std::_Exit(10);
        }
        ASSERT_TRUE(form().file_From->set_Selected(0, true));
        bool sent = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const bool copying = form().prg_Progress->Visible();
            if (!sent && copying && (!GetParam() || hidden_temporary_exists())) {
                sent = true;
                // Changed after the run's own save: only the closing saves this.
                va_num_AddText_Figure = 9;
                ::raise(SIGTERM);
            }
        });
        poll.start(0);
        form().cmd_Copy_Click();
        std::_Exit(sent ? 11 : 12); // the run came back: it copied on after the close
    }
};

TEST_P(close_during_copy_test, sigterm_saves_the_settings_and_leaves_nothing_behind) {
    EXPECT_EXIT(copy_and_receive_sigterm(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder_listing(target_.str()), "");
    const std::string settings = read_file(program_ / "brimtag.ini");
    EXPECT_NE(settings.find("AddText_Figure=9\n"), std::string::npos) << settings;
    EXPECT_EQ(read_file(source_ / "big.bin").size(), std::size_t{64} << 20);
}

INSTANTIATE_TEST_SUITE_P(temporaries, close_during_copy_test, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "hidden_name" : "unnamed_file");
                         });

} // namespace
} // namespace brimtag::testing
