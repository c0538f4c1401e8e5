// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window test: its own home and XDG folders, its own program folder (where the settings
// file and Label.ini live), a source and a target folder, the C.UTF-8 locale, a pinned
// clock and a fresh program state. The window is the real frm_Main on the offscreen
// platform.

#include "platform/clock.h"
#include "tests/support/test_support.h"
#include "ui/frm_main/frm_main.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace brimtag::testing {

// 15 January 2003, 09:05:07; tests may move it with pinned_time.
extern local_date_time pinned_time;

class window_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file and the caption file of the program folder.
    void write_settings(const std::string& content);
    // A settings file that saved the source and target folders of the test, with the
    // counter width when one is given.
    void write_saved_folders(const std::string& figure = "");
    void write_captions(const std::string& content);

    // Load_Settings, then the window (Form_Load runs).
    void start_window();
    // Starts the window and shows it; the first Resize lays it out.
    void show_window();
    // Gives the window the keyboard focus, so focus can be moved between its boxes.
    void activate_window();
    // Moves the focus into the widget (and so out of the one that had it).
    static void focus(control& target);

    frm_Main& form() { return *window_; }

    temp_folder home_;
    temp_folder program_;
    temp_folder source_;
    temp_folder target_;

private:
    std::unique_ptr<frm_Main> window_;
};

// The names a file list shows, joined by single spaces.
std::string listed_names(const file_list& list);

// Acts on the modal dialog that the next step opens, once it is open.
void on_next_dialog(std::function<void(QWidget&)> act);
// Clicks the dialog's button of that object name; a failure, and the dialog closed, when it
// has none, so that a test never hangs on a dialog.
void press(QWidget& dialog, const char* button);

} // namespace brimtag::testing
