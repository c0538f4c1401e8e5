// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/window_fixture.h"

#include "browse/mounted_volumes.h"
#include "platform/clock.h"
#include "platform/program_location.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "ui/kit/qt_yield.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <clocale>

namespace brimtag::testing {

// Gives each window test its surroundings and some tools to drive the window. SetUp points
// process-wide state (locale, program location, clock, program state) at test values, and TearDown
// releases the window and resets the hooks. Settings and captions go into the program folder
// before start_window, which loads the settings and then builds the form. on_next_dialog must be
// called before the step that opens a dialog, and press can then run inside its callback.
local_date_time pinned_time;

namespace {

local_date_time read_pinned_time() {
    // Read afresh at each call, so assigning pinned_time moves the clock in the middle of a test.
    return pinned_time;
}

} // namespace

void window_test::SetUp() {
    isolate_environment(home_);
    std::setlocale(LC_ALL, "C.UTF-8");
    override_program_location(program_.str(), "brimtag");
    // Set again for each test, because an earlier one may have moved it.
    pinned_time = {2003, 1, 15, 9, 5, 7};
    set_clock_source(&read_pinned_time);
    reset_program_state();
    Init_Tables();
    install_qt_yield_hook();
}

void window_test::TearDown() {
    // Destroyed first, so that the window's destructor still runs with the test's clock and
    // program location.
    window_.reset();
    override_mount_table("");
    set_clock_source(nullptr);
    override_program_location("", "");
}

void window_test::write_settings(const std::string& content) {
    write_file(program_ / "brimtag.ini", content);
}

void window_test::write_saved_folders(const std::string& figure) {
    // An empty figure leaves the key out altogether rather than writing it without a value.
    const std::string width = figure.empty() ? "" : "AddText_Figure=" + figure + "\n";
    write_settings("[BrimTag]\n" + width + "Path_From=" + source_.str() +
                   "\nPath_To=" + target_.str() + "\n");
}

void window_test::write_captions(const std::string& content) {
    write_file(program_ / "Label.ini", content);
}

void window_test::start_window() {
    Load_Settings();
    window_ = std::make_unique<frm_Main>();
}

void window_test::show_window() {
    start_window();
    window_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->form().widget()));
}

void window_test::activate_window() {
    QWidget* frame = window_->form().widget();
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

void window_test::focus(control& target) {
    target.widget()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

std::string listed_names(const file_list& list) {
    std::string names;
    for (int index = 0; index < list.ListCount(); ++index) {
        names += (index == 0 ? "" : " ") + list.List(index);
    }
    return names;
}

// Acts on the modal dialog that the next step opens, once it is open.
void on_next_dialog(std::function<void(QWidget&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // Stopped before act runs: act may process events, and another timeout would call it a
            // second time. deleteLater is used because the timer is still emitting its own signal
            // here.
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(5);
}

void press(QWidget& dialog, const char* button) {
    auto* found = dialog.findChild<QPushButton*>(button);
    if (found == nullptr) {
        ADD_FAILURE() << "no button " << button;
        dialog.close(); // a test never hangs on a dialog
        return;
    }
    QTest::mouseClick(found, Qt::LeftButton);
}

} // namespace brimtag::testing
