// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/control.h"

#include "ui/kit/key_filter.h"
#include "ui/kit/twips.h"

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <vector>

namespace brimtag {

namespace {

Qt::CursorShape cursor_shape(mouse_pointer pointer) {
    switch (pointer) {
    case mouse_pointer::size_north_south:
        return Qt::SizeVerCursor;
    case mouse_pointer::size_west_east:
        return Qt::SizeHorCursor;
    case mouse_pointer::arrow:
    case mouse_pointer::default_pointer:
        break;
    }
    return Qt::ArrowCursor;
}

// The widgets inside a control that a screen reader may stop at besides the control's own:
// the widget its focus is handed to, an editable box's text line.
std::vector<QWidget*> spoken_parts(QWidget* widget) {
    std::vector<QWidget*> parts{widget};
    if (QWidget* proxy = widget->focusProxy(); proxy != nullptr) {
        parts.push_back(proxy);
    }
    if (const auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit()) {
        parts.push_back(box->lineEdit());
    }
    return parts;
}

} // namespace

QPoint client_origin(const QWidget* container) {
    if (container == nullptr) {
        return {};
    }
    return container->contentsRect().topLeft();
}

// The control owns its widget. Its handlers are gone by now (they live in the derived
// part), so the widget is cut off from them before it goes: no signal, no event filter.
control::~control() {
    events_.reset();
    if (!widget_) {
        return;
    }
    widget_->blockSignals(true);
    for (QObject* child : widget_->children()) {
        if (dynamic_cast<key_filter*>(child) != nullptr) {
            delete child;
        }
    }
    delete widget_;
}

bool control::set_ToolTipText(const std::string& text) {
    widget_->setToolTip(QString::fromStdString(text));
    return true;
}

bool control::set_accessible_name(const std::string& text) {
    for (QWidget* part : spoken_parts(widget_)) {
        part->setAccessibleName(QString::fromStdString(text));
    }
    return true;
}

bool control::set_accessible_description(const std::string& text) {
    for (QWidget* part : spoken_parts(widget_)) {
        part->setAccessibleDescription(QString::fromStdString(text));
    }
    return true;
}

void control::attach(QWidget* widget, const std::string& name) {
    widget_ = widget;
    widget_->setObjectName(QString::fromStdString(name));
    // A child shows with its container, also one created after the container was shown.
    if (widget_->parentWidget() != nullptr) {
        widget_->show();
    }
    apply_geometry();
}

std::string control::name() const {
    return widget_ ? widget_->objectName().toStdString() : std::string();
}

void control::apply_geometry() {
    if (!widget_) {
        return;
    }
    // Edges are rounded, not sizes, so panes that meet in twips meet in pixels too.
    const double dpi = screen_logical_dpi();
    const int x = twips_to_pixels(left_, dpi);
    const int y = twips_to_pixels(top_, dpi);
    const int right = twips_to_pixels(static_cast<double>(left_) + width_, dpi);
    const int bottom = twips_to_pixels(static_cast<double>(top_) + height_, dpi);
    const QPoint origin = client_origin(widget_->parentWidget());
    widget_->setGeometry(origin.x() + x, origin.y() + y, right - x, bottom - y);
}

bool control::set_Left(int twips) {
    left_ = twips;
    apply_geometry();
    return true;
}

bool control::set_Top(int twips) {
    top_ = twips;
    apply_geometry();
    return true;
}

bool control::set_Width(int twips) {
    if (twips < 0) {
        return false;
    }
    width_ = twips;
    apply_geometry();
    return true;
}

bool control::set_Height(int twips) {
    if (twips < 0) {
        return false;
    }
    height_ = twips;
    apply_geometry();
    return true;
}

bool control::set_place(int left, int top, int width, int height) {
    if (width < 0 || height < 0) {
        return false;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    apply_geometry();
    return true;
}

bool control::Visible() const {
    return visible_;
}

bool control::set_Visible(bool visible) {
    if (!widget_) {
        return false;
    }
    visible_ = visible;
    widget_->setVisible(visible);
    return true;
}

bool control::Enabled() const {
    return enabled_;
}

bool control::set_Enabled(bool enabled) {
    if (!widget_) {
        return false;
    }
    enabled_ = enabled;
    widget_->setEnabled(enabled);
    return true;
}

bool control::set_BackColor(system_colour colour) {
    if (!widget_) {
        return false;
    }
    back_colour_ = colour;
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, colour_of(colour));
    // Buttons fill their background from the button role: an option button on a white
    // frame must not stand on a grey patch.
    palette.setColor(widget_->backgroundRole(), colour_of(colour));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
    return true;
}

bool control::set_MousePointer(mouse_pointer pointer) {
    if (!widget_) {
        return false;
    }
    pointer_ = pointer;
    if (pointer == mouse_pointer::default_pointer) {
        widget_->unsetCursor();
    } else {
        widget_->setCursor(QCursor(cursor_shape(pointer)));
    }
    return true;
}

bool control::set_Caption(const std::string&) {
    return false;
}

} // namespace brimtag
