// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace brimtag {

// The system colours the window uses, by role; each maps to a QPalette role of the
// application's palette, so the window follows the desktop's colour scheme.
enum class system_colour {
    window_background, // the colour behind text (a box's, a list's): the top panel and its frames
    window_text,       // text on that background
    button_face,       // the window and its panes
    button_shadow,     // a splitter bar being dragged
    info_text,         // the error view's text
    info_background,
};

QPalette::ColorRole palette_role(system_colour colour);

// The colour the application's palette gives the role now.
QColor colour_of(system_colour colour);

} // namespace brimtag
