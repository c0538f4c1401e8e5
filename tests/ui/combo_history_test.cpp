// SPDX-License-Identifier: GPL-3.0-or-later
// The window's combo boxes as the boxes a history list refills.

#include "tests/support/test_support.h"
#include "ui/combo_history.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace brimtag {
namespace {

class combo_history_test : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        window_.resize(600, 400);
    }
    testing::temp_folder home_;
    QWidget window_;
};

TEST_F(combo_history_test, combo_is_the_box_a_history_refills) {
    combo_box box(&window_, "cmb_FilePattern_To", true);
    combo_history refilled(box);
    history_box& history = refilled;
    std::vector<std::string> seen;
    box.on_change = [&] { seen.push_back(box.Text()); };
    ASSERT_TRUE(box.set_Text("*.*"));
    seen.clear();
    // Update_History's refill: hidden, cleared, refilled, shown, and the text set again.
    ASSERT_TRUE(history.hide());
    EXPECT_FALSE(box.Visible());
    ASSERT_TRUE(history.clear_items());
    EXPECT_EQ(box.Text(), "");
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(history.add_item("*.txt"));
    ASSERT_TRUE(history.add_item("*.TXT"));
    ASSERT_TRUE(history.show());
    EXPECT_TRUE(box.Visible());
    ASSERT_TRUE(history.set_text("*.*"));
    // The text the box showed before the refill is no change.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box.ListCount(), 2);
    ASSERT_TRUE(history.clear_items());
    ASSERT_TRUE(history.set_text("*.txt"));
    EXPECT_EQ(seen, std::vector<std::string>{"*.txt"});
}

} // namespace
} // namespace brimtag
