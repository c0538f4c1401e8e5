// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/message_box.h"

#include <gtest/gtest.h>

namespace brimtag {
namespace {

using press = shown_message_box::press;

// Drives message boxes without a user: a test queues the buttons to press, shows a box, then takes
// the record of what was shown and compares texts, icon, buttons and presses. The queued answers,
// that record and the help opener outlast a single box, so the fixture clears the record before
// each test and ends the answering and the opener after it. A recording function takes the
// opener's place and counts its calls in a global.
struct opened_help {
    std::string file;
    int context = -1;
    int count = 0;
};
opened_help last_help;

// The whole struct is replaced, so the count is carried over from the old value: two calls leave
// 2.
void record_help(const std::string& file, int context) {
    last_help = {file, context, last_help.count + 1};
}

class MessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        take_shown_message_boxes();
        // This puts context back to -1, which tells "never called" apart from a call with context
        // 0.
        last_help = {};
    }
    void TearDown() override {
        stop_answering_message_boxes();
        set_help_opener(nullptr);
    }
};

message_box_request result_box(std::string text, message_icon icon, std::string help_file = {}) {
    message_box_request request;
    request.text = std::move(text);
    request.title = "brimtag";
    request.icon = icon;
    request.help_button = true;
    request.help_file = std::move(help_file);
    return request;
}

TEST_F(MessageBox, ShowsTextTitleIconAndButtons) {
    answer_message_boxes_in_advance({message_button::ok});
    show_message_box(result_box("Error\r\ncan't Copy [a <b>]\r\n", message_icon::warning));
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].requested_text, "Error\r\ncan't Copy [a <b>]\r\n");
    // Each CR LF is shown as a single LF, while requested_text keeps the caller's text. The "<b>"
    // stays literal text.
    EXPECT_EQ(shown[0].text, "Error\ncan't Copy [a <b>]\n");
    EXPECT_EQ(shown[0].title, "brimtag");
    EXPECT_EQ(shown[0].icon, message_icon::warning);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Help"}));
    // Alt+O and Alt+H answer the box from the keyboard.
    EXPECT_EQ(shown[0].button_captions, (std::vector<std::string>{"&OK", "&Help"}));
    EXPECT_EQ(shown[0].presses, (std::vector<press>{{message_button::ok, false}}));
}

TEST_F(MessageBox, HelpWithoutHelpFileSaysSoAndTheBoxStays) {
    // One queue serves both boxes in the order they need answers: help goes to the first, the
    // first ok closes the box about the missing help, and the second ok closes the first box.
    answer_message_boxes_in_advance({message_button::help, message_button::ok, message_button::ok});
    show_message_box(result_box("BrimTag done...", message_icon::information));
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].icon, message_icon::information);
    EXPECT_EQ(shown[0].presses,
              (std::vector<press>{{message_button::help, true}, {message_button::ok, false}}));
    EXPECT_EQ(shown[1].text, no_help_text);
    EXPECT_EQ(shown[1].title, "brimtag");
    EXPECT_EQ(shown[1].icon, message_icon::information);
    EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(last_help.count, 0);
}

TEST_F(MessageBox, HelpOpensTheHelpFileAndTheBoxStays) {
    set_help_opener(record_help);
    answer_message_boxes_in_advance(
        {message_button::help, message_button::help, message_button::ok});
    show_message_box(result_box("BrimTag done...", message_icon::information, "/opt/bt.hlp"));
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].presses.size(), 3u);
    // Both help presses leave the box open; the ok at the end closes it.
    EXPECT_FALSE(shown[0].presses.back().box_still_open);
    EXPECT_EQ(last_help.count, 2);
    EXPECT_EQ(last_help.file, "/opt/bt.hlp");
    // result_box sets no context, so the opener receives 0.
    EXPECT_EQ(last_help.context, 0);
}

TEST_F(MessageBox, BoxWithoutHelpButtonAndUnansweredIsClosedWithOk) {
    // An empty queue does not leave the box waiting: it is closed with OK, and that press is
    // recorded like a queued one.
    answer_message_boxes_in_advance({});
    message_box_request request;
    request.text = "plain";
    show_message_box(request);
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, message_icon::none);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(shown[0].presses, (std::vector<press>{{message_button::ok, false}}));
}

} // namespace
} // namespace brimtag
