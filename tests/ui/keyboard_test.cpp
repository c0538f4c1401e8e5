// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard: Tab through every control and back, the key filters
// leaving Tab, Delete and the caret keys alone, Enter and Ctrl+Enter copying, the menus'
// underlined letters, and what the picture button says in words.

#include "tests/ui/window_fixture.h"

#include "state/mod_brimtag.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace brimtag::testing {
namespace {

// Sends simulated key presses to the shown window and checks where the focus lands, which files
// get copied and which keys the menus answer to. SetUp puts one file in the source folder and
// activates the window; a test then sets the focus once and mostly sends its keys to whatever
// widget holds it, so each key starts where the last one left off. The expected Tab path comes
// from the form's own tab order, matched to the focused widgets by object name.
class keyboard_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / "a.txt", "a");
        write_saved_folders("1");
        show_window();
        // QApplication::focusWidget() is null while none of the application's windows is active,
        // and focused() would then have no widget to send keys to.
        activate_window();
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // The control's name of a widget: its own object name, or its box's.
    static std::string name_of(const QWidget* widget) {
        // Climbs to the nearest named ancestor; running past the top-level window, or starting
        // from null, gives "(none)", so a lost focus shows up as a failed comparison.
        while (widget != nullptr && widget->objectName().isEmpty()) {
            widget = widget->parentWidget();
        }
        return widget == nullptr ? std::string("(none)") : widget->objectName().toStdString();
    }

    // The widget a control's keyboard focus lands on (an editable box's text line).
    static QWidget* focus_target(control& c) {
        QWidget* widget = c.widget();
        return widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
    }

    std::vector<control*> reachable() {
        std::vector<control*> controls;
        for (control* c : form().tab_order()) {
            QWidget* widget = c->widget();
            // Hidden and disabled controls are skipped by Tab. The focus policy is a set of bits,
            // so it is masked: Qt::StrongFocus contains Qt::TabFocus without being equal to it.
            if (widget->isVisible() && widget->isEnabled() &&
                (focus_target(*c)->focusPolicy() & Qt::TabFocus)) {
                controls.push_back(c);
            }
        }
        return controls;
    }

    void select_first_source() {
        ASSERT_GT(form().file_From->ListCount(), 0);
        ASSERT_TRUE(form().file_From->set_Selected(0, true));
    }
};

TEST_F(keyboard_test, tab_visits_every_control_in_reading_order_and_shift_tab_goes_back) {
    const std::vector<control*> order = reachable();
    // Keeps the loops below from passing on a nearly empty list, and makes front() and size() - 1
    // valid.
    ASSERT_GT(order.size(), 15u);
    focus(*order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(name_of(focused()), order[i]->name());
    }
    // The focus is still on the last control here. With three controls, i = 2 expects order[1] and
    // i = 1 expects order[0].
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        QTest::keyClick(focused(), Qt::Key_Backtab);
        EXPECT_EQ(name_of(focused()), order[i - 1]->name());
    }
}

TEST_F(keyboard_test, the_figure_box_filters_typed_characters_only) {
    combo_box& figure = *form().cmb_Figure;
    focus(figure);
    QLineEdit* line = qobject_cast<QComboBox*>(figure.widget())->lineEdit();
    // With the old figure selected, the first typed digit replaces it instead of joining it.
    line->selectAll();
    // Keys go where the window system sends them: to the focused box.
    QTest::keyClicks(focused(), "12x");
    EXPECT_EQ(figure.Text(), "12");
    EXPECT_EQ(va_num_AddText_Figure, 12);
    // Home puts the caret before "12", so Delete takes the 1 and leaves "2"; End and Backspace
    // then empty the box.
    QTest::keyClick(focused(), Qt::Key_Home);
    QTest::keyClick(focused(), Qt::Key_Delete);
    EXPECT_EQ(figure.Text(), "2");
    EXPECT_EQ(va_num_AddText_Figure, 2);
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_EQ(figure.Text(), "");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), focus_target(form().opt_AddStrings(0)));
}

TEST_F(keyboard_test, enter_and_space_on_the_focused_copy_button_copy) {
    select_first_source();
    focus(*form().cmd_Copy);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(folder_listing(target_.str()), "a[0].txt");
    QTest::keyClick(focused(), Qt::Key_Space);
    // The first copy stays and the second takes the next number, so a key that did nothing or
    // copied twice would change this listing.
    EXPECT_EQ(folder_listing(target_.str()), "a[0].txt a[1].txt");
}

TEST_F(keyboard_test, ctrl_enter_copies_from_any_box_and_the_file_menu_shows_it) {
    select_first_source();
    // The focus is kept off the copy button, so the button's own Enter handling cannot account for
    // the copy.
    focus(*form().cmb_Front);
    QTest::keyClick(focused(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(folder_listing(target_.str()), "a[0].txt");
    EXPECT_EQ(form().mnu_File_Copy->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
}

TEST_F(keyboard_test, the_menus_and_their_items_have_underlined_letters) {
    const std::pair<menu_item*, QKeySequence> mnemonics[] = {
        {form().mnu_File.get(), QKeySequence(Qt::ALT | Qt::Key_F)},
        {form().mnu_File_Copy.get(), QKeySequence(Qt::ALT | Qt::Key_C)},
        {form().mnu_File_Exit.get(), QKeySequence(Qt::ALT | Qt::Key_X)},
        {form().mnu_Help.get(), QKeySequence(Qt::ALT | Qt::Key_H)},
        {form().mnu_Help_Help.get(), QKeySequence(Qt::ALT | Qt::Key_H)},
        {form().mnu_Help_Version.get(), QKeySequence(Qt::ALT | Qt::Key_V)},
    };
    // mnemonic() reads the letter marked with & in the text: "&File" gives Alt+F.
    for (const auto& [item, keys] : mnemonics) {
        EXPECT_EQ(QKeySequence::mnemonic(item->action()->text()), keys) << item->Caption();
    }
    // The desktop's own keys: F1 for the help, Ctrl+Q to close, from anywhere in the window.
    EXPECT_EQ(form().mnu_Help_Help->action()->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(form().mnu_File_Exit->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (const menu_item* item : {form().mnu_Help_Help.get(), form().mnu_File_Exit.get()}) {
        EXPECT_TRUE(form().form().widget()->actions().contains(item->action()));
    }
    // Alt+F opens the File menu.
    QTest::keyClick(form().form().widget(), Qt::Key_F, Qt::AltModifier);
    // The menu may need a few turns of the event loop to appear, so this polls for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().mnu_File->menu()->isVisible(); }, 2000));
    QTest::keyClick(form().mnu_File->menu(), Qt::Key_Escape);
}

TEST_F(keyboard_test, the_picture_button_says_what_it_does) {
    EXPECT_EQ(form().cmd_Copy->widget()->accessibleName(), QStringLiteral("Copy"));
    EXPECT_TRUE(form().cmd_Copy->widget()->toolTip().contains(QStringLiteral("Ctrl+Enter")));
}

} // namespace
} // namespace brimtag::testing
