// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures.h"

#include <QByteArray>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace brimtag {

namespace {

// Both pictures are drawn on a 32 x 32 grid in a handful of flat colours, so they stay
// readable at 16 pixels and look at home next to a 16-colour icon set.
constexpr const char* window_icon_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
  <path d="M6 3h14l6 6v20H6z" fill="#ffffff" stroke="#000080" stroke-width="2"/>
  <path d="M20 3v6h6" fill="#c0c0c0" stroke="#000080" stroke-width="2"/>
  <path d="M9 18l7-7h7v7l-7 7z" fill="#ffff00" stroke="#800000" stroke-width="2"/>
  <circle cx="19.5" cy="14.5" r="1.6" fill="#800000"/>
  <path d="M4 29l6-6" stroke="#008000" stroke-width="2.5" stroke-linecap="round"/>
</svg>)";

constexpr const char* copy_button_svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
  <path d="M2 5h10l3 3v14H2z" fill="#ffffff" stroke="#000080" stroke-width="1.5"/>
  <path d="M17 10h10l3 3v14H17z" fill="#ffff80" stroke="#000080" stroke-width="1.5"/>
  <path d="M8 26h9" stroke="#008000" stroke-width="2.5" stroke-linecap="round"/>
  <path d="M14 22.5l4 3.5-4 3.5z" fill="#008000"/>
  <path d="M20 16h7M20 19h7M20 22h5" stroke="#808080" stroke-width="1.2"/>
  <path d="M5 11h7M5 14h7M5 17h5" stroke="#808080" stroke-width="1.2"/>
</svg>)";

QIcon icon_from_svg(const char* svg) {
    QSvgRenderer renderer{QByteArray(svg)};
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon window_icon() {
    return icon_from_svg(window_icon_svg);
}

QIcon copy_button_picture() {
    return icon_from_svg(copy_button_svg);
}

} // namespace brimtag
