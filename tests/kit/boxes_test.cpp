// SPDX-License-Identifier: GPL-3.0-or-later
// Combo boxes, check boxes, option buttons and text boxes: events raised inside the
// setter and only on change, key refusal, captions.

#include "tests/support/test_support.h"
#include "ui/kit/check_box.h"
#include "ui/kit/combo_box.h"
#include "ui/kit/command_button.h"
#include "ui/kit/label.h"
#include "ui/kit/option_button.h"
#include "ui/kit/picture_box.h"
#include "ui/kit/text_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Drives the kit's box controls two ways, by setters and by simulated keys and mouse, and checks
// which events come out. Each test builds its controls on the shared window_, hooks a callback
// that records into a local variable, acts, then compares the record and the control's read-back
// value. The controls are locals of the test body, so they are destroyed before window_, their
// parent. Tests that need focus or real clicks show the window first.
class boxes : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        window_.resize(600, 400);
    }
    // The cast is unchecked, and Qt returns null from lineEdit() for a combo that is not editable,
    // so pass only an editable box.
    QLineEdit* line_of(combo_box& box) { return static_cast<QComboBox*>(box.widget())->lineEdit(); }
    testing::temp_folder home_;
    QWidget window_;
};

TEST_F(boxes, combo_text_raises_change_inside_the_setter_only_when_it_changes) {
    combo_box box(&window_, "cmb_FilePattern_From", true);
    std::vector<std::string> seen;
    // The handler reads Text() back, so the record shows that the new text is already in place
    // when the event is raised. No event loop runs before the check, so a delayed event would fail
    // here.
    box.on_change = [&] { seen.push_back(box.Text()); };
    ASSERT_TRUE(box.set_Text("*.*"));
    ASSERT_EQ(seen, std::vector<std::string>{"*.*"});
    // Setting the same text succeeds but adds no event: the return value reports acceptance, not
    // change.
    ASSERT_TRUE(box.set_Text("*.*"));
    EXPECT_EQ(seen.size(), 1u);
    ASSERT_TRUE(box.set_Text("*.txt"));
    EXPECT_EQ(seen.back(), "*.txt");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(boxes, combo_typing_raises_change_at_every_keystroke) {
    combo_box box(&window_, "cmb_FilePattern_From", true);
    std::vector<std::string> seen;
    box.on_change = [&] { seen.push_back(box.Text()); };
    window_.show();
    box.widget()->setFocus();
    // Three keys give three events, each with the text typed so far. Backspace is a change too and
    // takes "*.t" back to "*.".
    QTest::keyClicks(box.widget(), "*.t");
    EXPECT_EQ(seen, (std::vector<std::string>{"*", "*.", "*.t"}));
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    EXPECT_EQ(seen.back(), "*.");
}

TEST_F(boxes, combo_items_never_touch_the_text_and_sort_when_asked) {
    combo_box sorted(&window_, "cmb_Front", true);
    int changes = 0;
    sorted.on_change = [&] { ++changes; };
    ASSERT_TRUE(sorted.set_Text("["));
    // set_Text above has already raised a change, so the count restarts to cover AddItem alone.
    changes = 0;
    for (const char* item : {"b", "C", "a", "B"}) {
        ASSERT_TRUE(sorted.AddItem(item));
    }
    EXPECT_EQ(sorted.Text(), "[");
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(sorted.ListCount(), 4);
    // Order ignores case, and an equal item goes after the one already there: b, C, a, B ends as
    // a, b, B, C.
    EXPECT_EQ(sorted.List(0), "a");
    EXPECT_EQ(sorted.List(1), "b");
    EXPECT_EQ(sorted.List(2), "B");
    EXPECT_EQ(sorted.List(3), "C");
    // NewIndex() is the row where the last added item landed. "B" came last but sorted into row 2,
    // not row 3.
    EXPECT_EQ(sorted.NewIndex(), 2);

    // With false as the third argument the items keep the order they were added in, so "10" stays
    // at row 9. Sorted as text it would follow "1".
    combo_box figure(&window_, "cmb_Figure", false);
    ASSERT_TRUE(figure.set_Text("12"));
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(figure.AddItem(std::to_string(n)));
        // NewIndex() has to be read before the next AddItem, which moves it on.
        ASSERT_TRUE(figure.set_ItemData(figure.NewIndex(), n));
    }
    EXPECT_EQ(figure.Text(), "12");
    EXPECT_EQ(figure.List(9), "10");
    EXPECT_EQ(figure.ItemData(9), 10);
    // Ten rows end at index 9. Index 10 reads as 0 and refuses a write.
    EXPECT_EQ(figure.ItemData(10), 0);
    EXPECT_FALSE(figure.set_ItemData(10, 1));
}

TEST_F(boxes, a_key_set_to_zero_is_refused_and_another_code_types_that_character) {
    combo_box box(&window_, "cmb_Figure", false);
    std::vector<int> codes;
    // The key comes by reference, and the value left in it decides what is typed. It is recorded
    // before being altered, so codes holds what was pressed, not what was let through.
    box.on_key_press = [&](int& key) {
        codes.push_back(key);
        const bool digit = key >= '0' && key <= '9';
        if (!(digit || key == 8 || key == 46)) {
            key = 0;
        }
        if (key == '5') {
            key = '6';
        }
    };
    window_.show();
    box.widget()->setFocus();
    // The handler zeroes 'a', '-' and the space, which leaves "12." of the six keys. Backspace
    // arrives as code 8 and must be let through, or it could not delete the point.
    QTest::keyClicks(box.widget(), "1a-2 .");
    EXPECT_EQ(box.Text(), "12.");
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "12");
    // '5' passes the digit test and is then swapped for '6', so "12" becomes "126" while codes
    // still records '5'.
    QTest::keyClicks(box.widget(), "5");
    EXPECT_EQ(box.Text(), "126");
    EXPECT_EQ(codes, (std::vector<int>{'1', 'a', '-', '2', ' ', '.', 8, '5'}));
    // A non-ASCII character reaches the handler as its code point.
    codes.clear();
    // The event has no known key, only its text, so the code 0x3042 has to be taken from that
    // text. The handler then zeroes it as a non-digit, and the box keeps "126".
    QKeyEvent kana(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("あ"));
    QApplication::sendEvent(box.widget(), &kana);
    EXPECT_EQ(codes, std::vector<int>{0x3042});
    EXPECT_EQ(box.Text(), "126");
}

TEST_F(boxes, leaving_the_box_raises_lost_focus) {
    combo_box box(&window_, "cmb_Front", true);
    text_box other(&window_, "txt_Other", false);
    int lost = 0;
    box.on_lost_focus = [&] { ++lost; };
    window_.show();
    // In Qt a widget holds keyboard focus only while its window is active; without this,
    // setFocus() is merely remembered for later.
    QApplication::setActiveWindow(&window_);
    box.widget()->setFocus();
    QApplication::processEvents();
    other.widget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
}

// Switching to another application while typing: the window loses focus, the box does not.
TEST_F(boxes, the_window_losing_focus_raises_no_lost_focus) {
    combo_box box(&window_, "cmb_Front", true);
    text_box other(&window_, "txt_Other", false);
    QWidget elsewhere; // another application's window, as far as this one can tell
    int lost = 0;
    box.on_lost_focus = [&] { ++lost; };
    window_.show();
    elsewhere.show();
    QApplication::setActiveWindow(&window_);
    box.widget()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(line_of(box), "half");
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    EXPECT_EQ(lost, 0);
    // Coming back to the window must not count either, so the single loss at the end can only come
    // from focus moving to the other box.
    QApplication::setActiveWindow(&window_);
    QApplication::processEvents();
    EXPECT_EQ(lost, 0);
    // Moving on within the window is the box's lost focus.
    other.widget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
}

TEST_F(boxes, check_box_clicks_on_a_different_value_by_code_or_by_the_user) {
    check_box box(&window_, "chk_From_Hidden", "Hidden");
    std::vector<int> clicks;
    box.on_click = [&] { clicks.push_back(box.Value()); };
    // A new check box is already at 0, so this is no change and raises no click.
    ASSERT_TRUE(box.set_Value(0));
    EXPECT_TRUE(clicks.empty());
    ASSERT_TRUE(box.set_Value(1));
    ASSERT_TRUE(box.set_Value(1));
    EXPECT_EQ(clicks, std::vector<int>{1});
    // A value out of range is refused and the old one stays, which the next mouse click depends
    // on: it toggles 1 to 0.
    EXPECT_FALSE(box.set_Value(3));
    EXPECT_EQ(box.Value(), 1);
    window_.show();
    // The point is near the left edge because Qt accepts clicks on the indicator and its text, and
    // the centre of a wide widget may miss both.
    QTest::mouseClick(box.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST_F(boxes, one_option_is_on_per_containing_box) {
    picture_box first_box(&window_, "pic_fra_Select(0)");
    picture_box second_box(&window_, "pic_fra_Select(1)");
    // The parent widget forms the group: copy and move share first_box and exclude each other,
    // while number in second_box is unaffected.
    option_button copy(first_box.widget(), "opt_CopyMove(0)", "Copy");
    option_button move(first_box.widget(), "opt_CopyMove(1)", "Move");
    option_button number(second_box.widget(), "opt_AddStrings(0)", "Number");
    std::vector<std::string> clicks;
    copy.on_click = [&] { clicks.push_back("copy"); };
    move.on_click = [&] { clicks.push_back("move"); };
    number.on_click = [&] { clicks.push_back("number"); };
    ASSERT_TRUE(copy.set_Value(true));
    ASSERT_TRUE(number.set_Value(true));
    EXPECT_TRUE(copy.Value());
    // Setting an option that is already on adds no click. When move goes on, copy goes off
    // silently, so the record holds three entries and none for copy being cleared.
    ASSERT_TRUE(copy.set_Value(true));
    ASSERT_TRUE(move.set_Value(true));
    EXPECT_FALSE(copy.Value());
    EXPECT_TRUE(number.Value());
    EXPECT_EQ(clicks, (std::vector<std::string>{"copy", "number", "move"}));
    // Off from code: no event, and none of the box is on.
    ASSERT_TRUE(move.set_Value(false));
    EXPECT_FALSE(move.Value());
    EXPECT_FALSE(copy.Value());
    EXPECT_EQ(clicks.size(), 3u);
    // Both places are needed for the mouse click: they give box and button a real size, so that
    // the point (5, 5) lies on the button.
    first_box.set_place(0, 0, 3000, 1500);
    copy.set_place(105, 105, 1170, 225);
    window_.show();
    QTest::mouseClick(copy.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks.back(), "copy");
    EXPECT_TRUE(copy.Value());
}

TEST_F(boxes, text_box_text_raises_change_and_a_locked_box_refuses_typing) {
    text_box preview(&window_, "txt_DateTimeStrings", false);
    int changes = 0;
    preview.on_change = [&] { ++changes; };
    ASSERT_TRUE(preview.set_Text("_240102_030405_"));
    ASSERT_TRUE(preview.set_Text("_240102_030405_"));
    EXPECT_EQ(changes, 1);
    // The text goes in before the lock, so the only attempted edit on the locked box is the typed
    // "x".
    ASSERT_TRUE(preview.set_Locked(true));
    window_.show();
    preview.widget()->setFocus();
    QTest::keyClicks(preview.widget(), "x");
    EXPECT_EQ(preview.Text(), "_240102_030405_");

    text_box errors(&window_, "txt_ViewError", true, scroll_bars::both);
    // This box is not locked. Typing is refused by zeroing every key, Return included, while text
    // set from code still goes in.
    errors.on_key_press = [](int& key) { key = 0; };
    ASSERT_TRUE(errors.set_Text("can't Copy [a]\r\n"));
    errors.widget()->setFocus();
    QTest::keyClicks(errors.widget(), "zz");
    QTest::keyClick(errors.widget(), Qt::Key_Return);
    // The line end set as "\r\n" reads back as "\n", so compare with text in that form.
    EXPECT_EQ(errors.Text(), "can't Copy [a]\n");
    EXPECT_TRUE(errors.MultiLine());
    // Asking for both scroll bars turns wrapping off; with wrapped lines there would be nothing to
    // scroll sideways.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(errors.widget())->lineWrapMode(),
              QPlainTextEdit::NoWrap);
}

TEST_F(boxes, captions_are_set_on_the_controls_that_show_one) {
    check_box normal(&window_, "chk_From_Normal", "Normal");
    option_button datetime(&window_, "opt_AddStrings(3)", "DateTime");
    label figure(&window_, "Label1(0)", "Figure :");
    command_button copy(&window_, "cmd_Copy", "");
    combo_box box(&window_, "cmb_Figure", false);
    // Going through the base pointer checks that each type supplies its own caption. The combo box
    // below shows none and refuses one.
    control* captioned[] = {&normal, &datetime, &figure};
    for (control* each : captioned) {
        ASSERT_TRUE(each->set_Caption("ﾌｧｲﾙ"));
        EXPECT_EQ(each->Caption(), "ﾌｧｲﾙ");
    }
    ASSERT_TRUE(figure.set_Caption(""));
    EXPECT_EQ(figure.Caption(), "");
    EXPECT_FALSE(box.set_Caption("x"));
    EXPECT_FALSE(copy.has_Picture());
    ASSERT_TRUE(figure.set_Alignment(alignment::right));
    // Qt's alignment value also carries a vertical flag, so the horizontal one is masked out
    // instead of comparing the whole.
    EXPECT_TRUE(static_cast<QLabel*>(figure.widget())->alignment() & Qt::AlignRight);
}

TEST_F(boxes, command_button_clicks) {
    command_button copy(&window_, "cmd_Copy", "");
    // Without a point, mouseClick aims at the widget's centre, so the button gets a definite size:
    // 645 twips is 43 pixels at 96 dpi.
    copy.set_place(105, 105, 645, 645);
    int clicks = 0;
    copy.on_click = [&] { ++clicks; };
    window_.show();
    QTest::mouseClick(copy.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace brimtag
