#include "ui/kit/fonts.h"

namespace brimtag {

QStringList japanese_gothic_fallbacks() {
    // fonts-ipafont-gothic gives IPAGothic; the Noto face comes with many desktops.
    return {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP")};
}

QFont with_face(const QFont& font, const std::string& face) {
    QFont result = font;
    QStringList families{QString::fromStdString(face)};
    for (const QString& fallback : japanese_gothic_fallbacks()) {
        if (!families.contains(fallback)) {
            families.append(fallback);
        }
    }
    result.setFamilies(families);
    return result;
}

QFont japanese_gothic_font(int point_size) {
    QFont font = with_face(QFont(), japanese_gothic_face);
    font.setPointSize(point_size);
    return font;
}

std::string face_of(const QFont& font) {
    const QStringList families = font.families();
    return (families.isEmpty() ? font.family() : families.front()).toStdString();
}

} // namespace brimtag
