// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/picture_box.h"

#include <QPainter>

#include "ui/kit/twips.h"

#include <QMouseEvent>
#include <cmath>

namespace brimtag {

namespace {

int button_code(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) {
        code |= 1;
    }
    if (buttons & Qt::RightButton) {
        code |= 2;
    }
    if (buttons & Qt::MiddleButton) {
        code |= 4;
    }
    return code;
}

int shift_code(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) {
        code |= 1;
    }
    if (modifiers & Qt::ControlModifier) {
        code |= 2;
    }
    if (modifiers & Qt::AltModifier) {
        code |= 4;
    }
    return code;
}

constexpr int border_pixels = 2;

} // namespace

// The frame widget: Qt grabs the mouse for the widget pressed until the release, which
// gives the box every move and the release even outside it.
class picture_box::frame : public QFrame {
public:
    frame(QWidget* parent, picture_box& owner) : QFrame(parent), owner_(owner) {
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        raise_event(owner_.on_mouse_down, button_code(event->button()), *event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        raise_event(owner_.on_mouse_move, button_code(event->buttons()), *event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        raise_event(owner_.on_mouse_up, button_code(event->button()), *event);
    }
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (owner_.grip_) {
            draw_grip();
        }
    }

private:
    // A line along the bar's whole length, in the palette's mid colour, so the bar
    // reads as a bar between panes of the same colour.
    void draw_grip() {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        const QRect area = contentsRect();
        const QPoint middle = area.center();
        if (area.width() >= area.height()) {
            painter.drawLine(area.left(), middle.y(), area.right(), middle.y());
        } else {
            painter.drawLine(middle.x(), area.top(), middle.x(), area.bottom());
        }
    }

    void raise_event(const std::function<void(int, int, double, double)>& handler, int button,
                     const QMouseEvent& event) {
        if (!handler) {
            return;
        }
        const QPointF at = event.position() - QPointF(contentsRect().topLeft());
        handler(button, shift_code(event.modifiers()), pixels_to_twips(at.x()),
                pixels_to_twips(at.y()));
    }

    picture_box& owner_;
};

picture_box::picture_box(QWidget* container, const std::string& name) {
    auto* widget = new frame(container, *this);
    widget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    widget->setLineWidth(border_pixels);
    attach(widget, name);
}

bool picture_box::set_Grip(bool shown) {
    grip_ = shown;
    widget()->update();
    return true;
}

bool picture_box::set_BorderStyle(int style) {
    if (style != 0 && style != 1) {
        return false;
    }
    auto* box = static_cast<QFrame*>(widget());
    const QPoint before = box->contentsRect().topLeft();
    box->setFrameStyle(style == 0 ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
    box->setLineWidth(style == 0 ? 0 : border_pixels);
    border_style_ = style;
    // The children keep their places in the client area, which moved with the border.
    const QPoint shift = box->contentsRect().topLeft() - before;
    if (!shift.isNull()) {
        for (QObject* child : box->children()) {
            if (auto* child_widget = qobject_cast<QWidget*>(child)) {
                child_widget->move(child_widget->pos() + shift);
            }
        }
    }
    return true;
}

int picture_box::ScaleWidth() const {
    return Width() - border_twips();
}

int picture_box::ScaleHeight() const {
    return Height() - border_twips();
}

// Both borders of the box together.
int picture_box::border_twips() const {
    const int border = border_style_ == 0 ? 0 : border_pixels;
    return static_cast<int>(std::lround(pixels_to_twips(2.0 * border)));
}

} // namespace brimtag
