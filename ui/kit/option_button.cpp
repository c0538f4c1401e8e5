// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/option_button.h"

namespace brimtag {

option_button::option_button(QWidget* container, const std::string& name,
                             const std::string& caption)
    : button_(new QRadioButton(QString::fromStdString(caption), container)) {
    // Qt keeps one radio button on among the children of the same parent widget: the
    // containing box.
    button_->setAutoExclusive(true);
    attach(button_, name);
    // Tab stops at the chosen option of a box only; the arrow keys choose among them.
    button_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(button_, &QRadioButton::toggled, events(), [this](bool on) {
        button_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        if (on && !setting_ && on_click) {
            on_click();
        }
    });
}

bool option_button::Value() const {
    return button_->isChecked();
}

bool option_button::set_Value(bool on) {
    if (on == button_->isChecked()) {
        return true;
    }
    setting_ = true;
    if (on) {
        button_->setChecked(true);
    } else {
        // An exclusive button cannot be switched off by itself.
        button_->setAutoExclusive(false);
        button_->setChecked(false);
        button_->setAutoExclusive(true);
    }
    setting_ = false;
    if (on && on_click) {
        on_click();
    }
    return true;
}

std::string option_button::Caption() const {
    return button_->text().toStdString();
}

bool option_button::set_Caption(const std::string& caption) {
    button_->setText(QString::fromStdString(caption));
    return true;
}

} // namespace brimtag
