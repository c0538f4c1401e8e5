// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/label.h"

namespace brimtag {

// Adapts a QLabel, created inside the container, to the kit's control members. Most setters pass
// straight through to the widget, while alignment and transparency are also kept in fields that
// the getters read. Transparency works through the widget's background fill, which both
// set_Transparent() and set_BackColor() must keep in step with the field.
label::label(QWidget* container, const std::string& name, const std::string& caption)
    : label_(new QLabel(QString::fromStdString(caption), container)) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(label_, name);
}

std::string label::Caption() const {
    return label_->text().toStdString();
}

bool label::set_Caption(const std::string& caption) {
    label_->setText(QString::fromStdString(caption));
    return true;
}

bool label::set_buddy(control& named) {
    label_->setBuddy(named.widget());
    return true;
}

bool label::set_WordWrap(bool wrap) {
    label_->setWordWrap(wrap);
    return true;
}

bool label::set_Alignment(alignment value) {
    // A value that is neither right nor center ends up as left.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (value == alignment::right) {
        horizontal = Qt::AlignRight;
    } else if (value == alignment::center) {
        horizontal = Qt::AlignHCenter;
    }
    // setAlignment() replaces both directions at once, so top has to be given again with the
    // horizontal part.
    label_->setAlignment(horizontal | Qt::AlignTop);
    alignment_ = value;
    return true;
}

bool label::set_Transparent(bool transparent) {
    transparent_ = transparent;
    label_->setAutoFillBackground(!transparent);
    return true;
}

// A transparent label keeps showing its container through it, whatever its colour.
bool label::set_BackColor(system_colour colour) {
    // A refused colour returns before the fill is touched.
    if (!control::set_BackColor(colour)) {
        return false;
    }
    label_->setAutoFillBackground(!transparent_);
    return true;
}

} // namespace brimtag
