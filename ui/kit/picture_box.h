// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QFrame>
#include <functional>

namespace brimtag {

// A picture box used as a panel or a splitter bar. Its children move with it; their
// places count from its client area, inside the border. The box pressed gets every move
// and the release, even when the pointer leaves it; moves also come with no button down.
class picture_box : public control {
public:
    // Border styles: 0 none, 1 a single sunken line (the default, 2 pixels each side).
    picture_box(QWidget* container, const std::string& name);

    int BorderStyle() const { return border_style_; }

    // A splitter bar's grip: a line along its whole length in the palette's mid colour.
    bool set_Grip(bool shown);
    bool set_BorderStyle(int style);

    // The client area in twips.
    int ScaleLeft() const { return 0; }
    int ScaleTop() const { return 0; }
    int ScaleWidth() const;
    int ScaleHeight() const;

    // button, shift, x, y (twips in the client area)
    std::function<void(int, int, double, double)> on_mouse_down;
    std::function<void(int, int, double, double)> on_mouse_move;
    std::function<void(int, int, double, double)> on_mouse_up;

private:
    class frame;
    int border_twips() const;
    int border_style_ = 1;
    bool grip_ = false;
};

} // namespace brimtag
