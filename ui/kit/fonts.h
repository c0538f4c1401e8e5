// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>
#include <string>

namespace brimtag {

// The window's Japanese face. When it is not installed, Qt falls back to the installed
// Japanese Gothic faces in this order.
inline constexpr const char* japanese_gothic_face = "ＭＳ ゴシック";
QStringList japanese_gothic_fallbacks();

// The font with that face first and the Gothic fallbacks after it, size and style kept,
// drawn so that its underscores show (with_whole_low_marks).
QFont with_face(const QFont& font, const std::string& face);

// The window's Japanese font at a point size.
QFont japanese_gothic_font(int point_size);

// The font drawn so that an underscore comes out as dark as the letters' strokes. Some
// faces draw it as a hairline that anti-aliasing turns into a faint smudge at small sizes
// (IPAGothic at 9 points: a third of the letters' darkness), so "IMG_0001" reads as
// "IMG 0001". The drawing ways are tried in order at the screen's pixel ratio, the first
// that shows the underscore wins: full hinting, the face's own, then without
// anti-aliasing (as a bitmap face is drawn at those sizes).
QFont with_whole_low_marks(QFont font);

// The face a font was asked for (its first family).
std::string face_of(const QFont& font);

} // namespace brimtag
