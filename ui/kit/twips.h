// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// Twips are a twentieth of a point: 1440 to the inch at the screen's logical DPI.
inline constexpr double twips_per_inch = 1440.0;

// The logical DPI of the primary screen (96 when there is none).
double screen_logical_dpi();

// Twips to the nearest pixel and pixels to twips at a given DPI.
int twips_to_pixels(double twips, double dpi);
double pixels_to_twips(double pixels, double dpi);

// The same at the primary screen's DPI.
int twips_to_pixels(double twips);
double pixels_to_twips(double pixels);

// The twips of one pixel on the primary screen (15 at 96 DPI).
double twips_per_pixel();

} // namespace brimtag
