// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/text_box.h"

#include "ui/kit/fonts.h"
#include "ui/kit/key_filter.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace brimtag {

// Puts a single-line or a multi-line Qt edit widget behind one interface; the constructor sets
// either line_ or lines_, and later calls choose by testing lines_. known_text_ holds the text
// last reported, and on_change is raised when the text departs from it, by typing or by
// set_Text(). While set_Text() writes to the widget, setting_ silences the signal handlers, so the
// call raises the event itself, once. The colour setters rebuild the widget's palette from system
// colour roles.
text_box::text_box(QWidget* container, const std::string& name, bool multi_line, scroll_bars bars)
    : multi_line_(multi_line) {
    QWidget* widget = nullptr;
    if (multi_line) {
        lines_ = new QPlainTextEdit(container);
        // Tab and Shift+Tab leave the box, as in every other box of a window.
        lines_->setTabChangesFocus(true);
        const bool horizontal = bars == scroll_bars::horizontal || bars == scroll_bars::both;
        const bool vertical = bars == scroll_bars::vertical || bars == scroll_bars::both;
        lines_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        lines_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
        QObject::connect(lines_, &QPlainTextEdit::textChanged, events(), [this] {
            if (setting_) {
                return;
            }
            const QString now = lines_->toPlainText();
            // textChanged carries no text and also comes for formatting changes, so the content is
            // compared before on_change is raised.
            if (now != known_text_) {
                // Updated before the handler runs, so a handler that sets this same text again
                // returns early instead of recursing.
                known_text_ = now;
                if (on_change) {
                    on_change();
                }
            }
        });
        widget = lines_;
    } else {
        line_ = new QLineEdit(container);
        QObject::connect(line_, &QLineEdit::textChanged, events(), [this](const QString& now) {
            if (!setting_ && now != known_text_) {
                known_text_ = now;
                if (on_change) {
                    on_change();
                }
            }
        });
        widget = line_;
    }
    attach(widget, name);
    // The handlers are passed by address because they are still empty here and are assigned after
    // construction.
    new key_filter(widget, &on_key_press, &on_lost_focus);
}

std::string text_box::Text() const {
    return (lines_ != nullptr ? lines_->toPlainText() : line_->text()).toStdString();
}

bool text_box::set_Text(const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (wanted == known_text_) {
        return true;
    }
    setting_ = true;
    if (lines_ != nullptr) {
        lines_->setPlainText(wanted);
    } else {
        line_->setText(wanted);
    }
    // Cleared before on_change runs, so that changes the handler makes to the widget are noticed
    // again.
    setting_ = false;
    known_text_ = wanted;
    if (on_change) {
        on_change();
    }
    return true;
}

bool text_box::set_Locked(bool locked) {
    locked_ = locked;
    if (lines_ != nullptr) {
        // This also resets the interaction flags, so it has to come before the flags set below; on
        // unlocking it alone brings editing back.
        lines_->setReadOnly(locked);
        // The text cursor still moves from the keyboard, line by line, so its lines can be
        // read and selected without a mouse.
        if (locked) {
            lines_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
        }
    } else {
        line_->setReadOnly(locked);
    }
    return true;
}

bool text_box::set_ForeColor(system_colour colour) {
    fore_colour_ = colour;
    apply_colours();
    return true;
}

bool text_box::set_BackColor(system_colour colour) {
    // The base goes first because apply_colours() reads the colour back through BackColor(); a
    // refusal leaves the palette as it was.
    if (!control::set_BackColor(colour)) {
        return false;
    }
    apply_colours();
    return true;
}

// An edit box paints its text area with the Base and Text roles.
void text_box::apply_colours() {
    // Starting from the current palette keeps the roles that are not set here.
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Base, colour_of(BackColor()));
    palette.setColor(QPalette::Text, colour_of(fore_colour_));
    palette.setColor(QPalette::WindowText, colour_of(fore_colour_));
    widget()->setPalette(palette);
}

std::string text_box::FontName() const {
    return face_of(widget()->font());
}

bool text_box::set_FontName(const std::string& face) {
    widget()->setFont(with_face(widget()->font(), face));
    return true;
}

} // namespace brimtag
