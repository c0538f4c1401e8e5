// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog of the window can be answered from the keyboard: each of its buttons has an
// access key of its own, and the key presses the button.

#include "tests/ui/window_fixture.h"

#include "ui/help_file.h"
#include "ui/kit/help_viewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <set>

namespace brimtag::testing {
namespace {

// The captions of the dialog's buttons that can be seen, in the order they were made.
std::vector<std::string> captions_of(QWidget& dialog) {
    std::vector<std::string> captions;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            captions.push_back(button->text().toStdString());
        }
    }
    return captions;
}

class dialogs_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        write_file(source_ / "a.txt", "a");
        write_saved_folders("1");
        show_window();
        record_help_instead_of_opening(true);
    }
    void TearDown() override {
        record_help_instead_of_opening(false);
        window_test::TearDown();
    }

    void copy_the_file() {
        ASSERT_TRUE(form().file_From->set_Selected(0, true));
        QTest::mouseClick(form().cmd_Copy->widget(), Qt::LeftButton);
    }

    // Opens the dialog and gives back its buttons' captions; Escape closes it.
    std::vector<std::string> captions_of_dialog(const std::function<void()>& open) {
        std::vector<std::string> captions;
        on_next_dialog([&captions](QWidget& dialog) {
            captions = captions_of(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        open();
        return captions;
    }
};

TEST_F(dialogs_test, every_button_of_every_dialog_has_an_access_key_of_its_own) {
    const auto trigger = [](menu_item& item) { return [&item] { item.action()->trigger(); }; };
    const struct {
        const char* dialog;
        std::function<void()> prepare;
        std::function<void()> open;
        std::vector<std::string> captions;
    } cases[] = {
        {"about box", [] {}, trigger(*form().mnu_Help_Version), {"&OK", "&Help"}},
        {"help without a help file",
         [] { HelpFile.clear(); },
         trigger(*form().mnu_Help_Help),
         {"&OK"}},
        {"nothing to undo", [] {}, trigger(*form().mnu_File_Undo), {"&OK"}},
        {"preview",
         [this] { ASSERT_TRUE(form().file_From->set_Selected(0, true)); },
         trigger(*form().mnu_File_Preview),
         {"&Copy", "C&lose"}},
        {"undo",
         [this] { copy_the_file(); },
         trigger(*form().mnu_File_Undo),
         {"&Remove", "&Cancel"}},
        {"undo of copies no longer there",
         [this] { std::filesystem::remove(target_ / "a[0].txt"); },
         trigger(*form().mnu_File_Undo),
         {"&Take off the list", "&Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.prepare();
        const std::vector<std::string> captions = captions_of_dialog(c.open);
        EXPECT_EQ(captions, c.captions);
        std::set<QKeySequence> keys;
        for (const std::string& caption : captions) {
            const QKeySequence key = QKeySequence::mnemonic(QString::fromStdString(caption));
            EXPECT_FALSE(key.isEmpty()) << caption;
            EXPECT_TRUE(keys.insert(key).second) << caption << " shares its key";
        }
    }
}

// Alt+R in the undo's question removes the copy, as the button does.
TEST_F(dialogs_test, the_access_key_presses_its_button) {
    copy_the_file();
    ASSERT_EQ(folder_listing(target_.str()), "a[0].txt");
    on_next_dialog([](QWidget& dialog) {
        // A key reaches the shortcuts of the window that has the focus: the box's, once the
        // platform has handed it over.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [&dialog] {
                return QApplication::activeWindow() == &dialog &&
                       QGuiApplication::focusWindow() == dialog.windowHandle();
            },
            2000));
        QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
        // The key clicks the button as a mouse would, pressed for a moment.
        if (!QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000)) {
            ADD_FAILURE() << "Alt+R left the question open";
            dialog.close();
        }
    });
    form().mnu_File_Undo->action()->trigger();
    EXPECT_EQ(folder_listing(target_.str()), "");
    EXPECT_EQ(form().lbl_Status->Text(), "Undo done: 1 removed.");
}

} // namespace
} // namespace brimtag::testing
