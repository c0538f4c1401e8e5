#pragma once

#include <QFont>
#include <QStringList>
#include <string>

namespace brimtag {

// The window's Japanese face. When it is not installed, Qt falls back to the installed
// Japanese Gothic faces in this order.
inline constexpr const char* japanese_gothic_face = "ＭＳ ゴシック";
QStringList japanese_gothic_fallbacks();

// The font with that face first and the Gothic fallbacks after it, size and style kept.
QFont with_face(const QFont& font, const std::string& face);

// The window's Japanese font at a point size.
QFont japanese_gothic_font(int point_size);

// The face a font was asked for (its first family).
std::string face_of(const QFont& font);

} // namespace brimtag
