// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/check_box.h"

namespace brimtag {

// Wraps a Qt check box so that on_click is raised once for each change, whether by the user or by
// code. Qt's signal reports both kinds, so set_Value mutes it with setting_ and calls the handler
// itself.
check_box::check_box(QWidget* container, const std::string& name, const std::string& caption)
    : box_(new QCheckBox(QString::fromStdString(caption), container)) {
    box_->setTristate(false);
    attach(box_, name);
    // A user's click changes the state; code changes are raised by set_Value itself.
    QObject::connect(box_, &QCheckBox::stateChanged, events(), [this](int) {
        if (!setting_ && on_click) {
            on_click();
        }
    });
}

int check_box::Value() const {
    switch (box_->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

bool check_box::set_Value(int value) {
    if (value < 0 || value > 2) {
        return false;
    }
    // Setting the present value raises no click, which also stops a handler that sets the same
    // value again from looping.
    if (value == Value()) {
        return true;
    }
    setting_ = true;
    box_->setCheckState(value == 1 ? Qt::Checked
                                   : (value == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
    // Cleared before the handler runs, so set_Value can be called again from inside it.
    setting_ = false;
    if (on_click) {
        on_click();
    }
    return true;
}

std::string check_box::Caption() const {
    return box_->text().toStdString();
}

bool check_box::set_Caption(const std::string& caption) {
    box_->setText(QString::fromStdString(caption));
    return true;
}

} // namespace brimtag
