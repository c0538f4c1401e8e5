// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/show_batch_result.h"
#include "batch/batch_mode.h"
#include "platform/exit_status.h"

#include "platform/command_line.h"
#include "platform/program_location.h"
#include "state/mod_brimtag.h"
#include "tests/app/qt_application.h"
#include "tests/support/test_support.h"
#include "ui/kit/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brimtag {
namespace {

// Runs the batch from its command line to its message box and checks the exit status, the boxes
// and, for the guard, the folder. IsolatedBatch gives a test its own environment and a freshly
// built program state; BatchWithDesktop adds a display, a program location and a clean record of
// boxes. Answers are queued before run_batch_mode, and the boxes it showed are taken afterwards.
class IsolatedBatch : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        reset_program_state();
        Init_Tables();
    }
    void TearDown() override { reset_program_state(); }
    testing::temp_folder home_;
};

// The whole batch with a desktop session: the result is the message box.
class BatchWithDesktop : public IsolatedBatch {
protected:
    void SetUp() override {
        IsolatedBatch::SetUp();
        // Qt needs its application object before a widget can be made.
        testing::qt_application();
        ::setenv("DISPLAY", ":0", 1); // Qt itself stays on the offscreen platform
        override_program_location(work_.str(), "brimtag");
        // The result is dropped on purpose: it empties the record, so the size checks count this
        // test's boxes alone.
        take_shown_message_boxes();
    }
    void TearDown() override {
        stop_answering_message_boxes();
        override_program_location("", "");
        set_command_line_arguments({});
        ::unsetenv("DISPLAY");
        IsolatedBatch::TearDown();
    }
    testing::temp_folder work_;
};

// The first answer opens the help text as a second box, the second closes that one, and the third
// closes the done box. Hence two boxes, with two presses on the first.
TEST_F(BatchWithDesktop, DoneBoxStaysOpenWhenHelpIsPressed) {
    set_command_line_arguments({"-f3", work_ / "missing.txt"});
    answer_message_boxes_in_advance({message_button::help, message_button::ok, message_button::ok});
    EXPECT_EQ(run_batch_mode(show_batch_result), exit_done);
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].requested_text, "BrimTag done...");
    EXPECT_EQ(shown[0].title, "brimtag");
    EXPECT_EQ(shown[0].icon, message_icon::information);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Help"}));
    ASSERT_EQ(shown[0].presses.size(), 2u);
    EXPECT_TRUE(shown[0].presses[0].box_still_open);
    EXPECT_EQ(shown[1].text, no_help_text);
}

TEST_F(BatchWithDesktop, FilesWithoutTargetGiveTheErrorBox) {
    testing::write_file(work_ / "a.txt", "a");
    testing::write_file(work_ / "b.txt", "b");
    // No -p is given, so both copies fail, and the text has one line for each file in argument
    // order.
    set_command_line_arguments({work_ / "a.txt", work_ / "b.txt"});
    answer_message_boxes_in_advance({message_button::ok});
    EXPECT_EQ(run_batch_mode(show_batch_result), exit_errors);
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].requested_text, "Error\r\ncan't Copy [" + (work_ / "a.txt") +
                                           "]\r\ncan't Copy [" + (work_ / "b.txt") + "]\r\n");
    EXPECT_EQ(shown[0].icon, message_icon::warning);
}

TEST_F(BatchWithDesktop, GuardShowsNothing) {
    testing::write_file(work_ / "a.txt", "a");
    // 99999999999 does not fit 32 bits, so the reading stops before a.txt is reached, although the
    // target was already accepted.
    set_command_line_arguments({"-p" + work_.str(), "-f99999999999", work_ / "a.txt"});
    answer_message_boxes_in_advance({});
    EXPECT_EQ(run_batch_mode(show_batch_result), exit_guard);
    EXPECT_TRUE(take_shown_message_boxes().empty());
    EXPECT_EQ(testing::folder_listing(work_.str()), "a.txt");
}

} // namespace
} // namespace brimtag
