// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace brimtag {

// Converts between twips and pixels, at a DPI passed in or at the primary screen's, which is read
// afresh on each call.
double screen_logical_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->logicalDotsPerInchX() <= 0) {
        return 96.0;
    }
    return screen->logicalDotsPerInchX();
}

int twips_to_pixels(double twips, double dpi) {
    // At 96 DPI, 100 twips are 6.67 pixels and give 7; halves round away from zero.
    return static_cast<int>(std::lround(twips * dpi / twips_per_inch));
}

double pixels_to_twips(double pixels, double dpi) {
    // Left unrounded: 7 pixels at 96 DPI give 105 twips, so 100 twips do not survive a round trip.
    return pixels * twips_per_inch / dpi;
}

int twips_to_pixels(double twips) {
    return twips_to_pixels(twips, screen_logical_dpi());
}

double pixels_to_twips(double pixels) {
    return pixels_to_twips(pixels, screen_logical_dpi());
}

double twips_per_pixel() {
    return twips_per_inch / screen_logical_dpi();
}

} // namespace brimtag
