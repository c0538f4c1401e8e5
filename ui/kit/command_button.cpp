// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/command_button.h"

namespace brimtag {

command_button::command_button(QWidget* container, const std::string& name,
                               const std::string& caption)
    : button_(new QPushButton(QString::fromStdString(caption), container)) {
    attach(button_, name);
    // Enter presses the focused button as Space does.
    button_->setAutoDefault(true);
    QObject::connect(button_, &QPushButton::clicked, events(), [this] {
        if (on_click) {
            on_click();
        }
    });
}

std::string command_button::Caption() const {
    return button_->text().toStdString();
}

bool command_button::set_Caption(const std::string& caption) {
    button_->setText(QString::fromStdString(caption));
    return true;
}

bool command_button::set_Picture(const QIcon& picture) {
    button_->setIcon(picture);
    // The picture fills the button but for a margin of 4 pixels each side.
    const QSize inner = button_->size() - QSize(8, 8);
    button_->setIconSize(inner.expandedTo(QSize(16, 16)));
    return true;
}

bool command_button::has_Picture() const {
    return !button_->icon().isNull();
}

} // namespace brimtag
