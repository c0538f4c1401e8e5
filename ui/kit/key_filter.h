// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace brimtag {

// The code a key press gives a KeyPress handler: 8 backspace, 13 Enter, 27 Escape, else
// the Unicode code point of the typed character; 0 when the key types no character (Tab,
// Shift+Tab, Delete, arrows, Home, End, function keys, other control characters) or comes
// with Ctrl, Alt or Meta (a shortcut). A key of code 0 never reaches the handler.
int key_code_of(const QKeyEvent& event);

// Watches a widget's key presses and focus for a control: hands each typed character to
// on_key_press, swallows it when the handler set the code to 0 and types the handler's
// character instead when it set another code; reports focus leaving the widget for another
// control of the window (not for its own pop-up list, nor the window's losing focus to
// another application) to on_lost_focus.
class key_filter : public QObject {
public:
    key_filter(QObject* watched, std::function<void(int&)>* on_key_press,
               std::function<void()>* on_lost_focus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int&)>* on_key_press_;
    std::function<void()>* on_lost_focus_;
    bool replaying_ = false;
};

} // namespace brimtag
