// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message box: a text with a title, an icon, an OK button and an optional Help button
// bound to a help file (Alt+O and Alt+H press them). Pressing Help opens the help and the
// box stays; only OK (or the window's close button, or Escape) closes it. When no program
// can show the help document, a box says so.
//
// Tests answer boxes in advance: with answer_message_boxes_in_advance() every box shown
// afterwards presses the next queued button as soon as it is open (and OK when the queue
// is empty, so a test never hangs on a box), and every box shown is recorded with what it
// showed.

#include <string>
#include <vector>

class QWidget;

namespace brimtag {

enum class message_icon { none, information, warning };

struct message_box_request {
    std::string text; // shown as plain text; CR LF and LF both end a line
    // Paths in the text, each kept on one line (elided in the middle where it must be,
    // ui/kit/whole_paths.h).
    std::vector<std::string> paths;
    std::string title; // empty: the application's name
    message_icon icon = message_icon::none;
    bool help_button = false;
    std::string help_file; // empty: Help says that no help can be shown
    int help_context = 0;
};

// Shows the box and returns when it is closed. A QApplication must exist.
void show_message_box(const message_box_request& request, QWidget* parent = nullptr);

// The text shown when Help is pressed while no help file is set.
extern const char* const no_help_text;

// Opens the help file's document at its contents (help_viewer.h). When no program can show
// it, a box says so and names the document: at once, or when the desktop answers so later,
// over parent if it is still open then, else over the window parent was shown over.
void open_help_telling_failure(const std::string& help_file, QWidget* parent);

// Opens a help file at a context; the default one hands the file to the desktop's viewer.
using help_opener = void (*)(const std::string& help_file, int help_context);
void set_help_opener(help_opener opener); // nullptr: the desktop's viewer

// --- for tests ---

enum class message_button { ok, help };

// What a box showed, read from the widget itself, and what happened to it.
struct shown_message_box {
    std::string requested_text; // the text as the caller handed it over
    std::string text;           // the text in the widget, as plain text
    std::string title;
    message_icon icon = message_icon::none;
    std::vector<std::string> buttons;         // button texts, in the order they were added
    std::vector<std::string> button_captions; // the same with their access keys ("&OK")
    struct press {
        message_button button;
        bool box_still_open;
        bool operator==(const press&) const = default;
    };
    std::vector<press> presses;
};

void answer_message_boxes_in_advance(std::vector<message_button> presses);
void stop_answering_message_boxes(); // boxes wait for the user again; the record is kept
std::vector<shown_message_box> take_shown_message_boxes(); // the record so far, cleared

} // namespace brimtag
