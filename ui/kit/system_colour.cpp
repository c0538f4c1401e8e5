// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/system_colour.h"

#include <QApplication>

namespace brimtag {

QPalette::ColorRole palette_role(system_colour colour) {
    switch (colour) {
    // The classic window colour is the colour behind text (white by default), distinct
    // from the button face of the window and its panes.
    case system_colour::window_background:
        return QPalette::Base;
    case system_colour::window_text:
        return QPalette::Text;
    case system_colour::button_face:
        return QPalette::Button;
    case system_colour::button_shadow:
        return QPalette::Dark;
    case system_colour::info_text:
        return QPalette::ToolTipText;
    case system_colour::info_background:
        return QPalette::ToolTipBase;
    }
    return QPalette::Window;
}

QColor colour_of(system_colour colour) {
    return QApplication::palette().color(QPalette::Active, palette_role(colour));
}

} // namespace brimtag
