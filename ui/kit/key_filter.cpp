// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/key_filter.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace brimtag {

int key_code_of(const QKeyEvent& event) {
    // Shortcuts and the keys that move the focus or the caret, or delete, keep their usual
    // meaning: a handler never sees them, so no handler can refuse them.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return 0;
    }
    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return 0;
    }
    const QList<uint> points = text.toUcs4();
    if (points.isEmpty()) {
        return 0;
    }
    // Tab (9), Delete (127) and the other control characters are not typed characters.
    const uint point = points.front();
    if (point < 0x20 || point == 0x7f) {
        return 0;
    }
    return static_cast<int>(point);
}

key_filter::key_filter(QObject* watched, std::function<void(int&)>* on_key_press,
                       std::function<void()>* on_lost_focus)
    : QObject(watched), on_key_press_(on_key_press), on_lost_focus_(on_lost_focus) {
    watched->installEventFilter(this);
}

bool key_filter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && on_lost_focus_ != nullptr && *on_lost_focus_) {
        // Only focus that moves to another control of the window has left the box: not
        // focus that moves into the box's own drop-down list, nor the whole window losing
        // focus when the user switches to another application or window (the box keeps
        // its focus for the window's return, and a half-typed text is not done).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            (*on_lost_focus_)();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || on_key_press_ == nullptr || !*on_key_press_) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // A character typed in place of another comes back through here as it is sent.
    if (replaying_) {
        return false;
    }
    const int original = key_code_of(*key);
    if (original == 0) {
        return false;
    }
    int code = original;
    (*on_key_press_)(code);
    if (code == original) {
        return false;
    }
    if (code > 0 && code <= 0x10FFFF) {
        const char32_t point = static_cast<char32_t>(code);
        QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown, key->modifiers(),
                              QString::fromUcs4(&point, 1));
        replaying_ = true;
        QCoreApplication::sendEvent(watched, &replacement);
        replaying_ = false;
    }
    return true;
}

} // namespace brimtag
