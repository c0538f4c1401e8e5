// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brimtag {

// Builds fonts for Japanese text whose underscores stay visible at small sizes. A requested face
// goes first in the family list, the Gothic fallbacks follow, and the result is then tried under
// several drawing ways. Each try is judged by measurement: a sample is painted into an image and
// the ink below the baseline is compared with the ink above it. Nothing is cached, so every font
// built here pays for at least one such painting.
QStringList japanese_gothic_fallbacks() {
    // fonts-ipafont-gothic gives IPAGothic; the Noto face comes with many desktops.
    return {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP")};
}

namespace {

// How dark the darkest pixel of the underscore is against that of the letters, 0 to 1,
// "I_I" drawn black on white at the screen's pixel ratio.
double underscore_strength(const QFont& font) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(QStringLiteral("I_I")) + 4, metrics.height() + 4);
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = 2 + metrics.ascent();
    painter.drawText(2, baseline, QStringLiteral("I_I"));
    painter.end();
    // Rows from here down hold only the underscore. The half pixel keeps the row at the baseline
    // with the letters: baseline 12 gives row 13 at ratio 1 and row 25 at ratio 2.
    const int first_row_below = static_cast<int>(std::ceil((baseline + 0.5) * ratio));
    int letters = 0;
    int mark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int ink = 255 - qGray(image.pixel(x, y));
            (y < first_row_below ? letters : mark) =
                std::max(y < first_row_below ? letters : mark, ink);
        }
    }
    // With no ink in the letters there is nothing to compare, so 1.0 lets the caller accept the
    // way being tried and avoids dividing by zero. A mark of 80 against letters of 240 gives 0.33,
    // which the caller rejects; 180 against 240 just passes.
    return letters == 0 ? 1.0 : static_cast<double>(mark) / letters;
}

} // namespace

QFont with_whole_low_marks(QFont font) {
    struct way {
        QFont::HintingPreference hinting;
        bool antialiased;
    };
    constexpr way ways[] = {
        {QFont::PreferFullHinting, true},
        {QFont::PreferDefaultHinting, true},
        {QFont::PreferNoHinting, false},
        {QFont::PreferFullHinting, false},
    };
    for (const way& w : ways) {
        QFont tried = font;
        tried.setHintingPreference(w.hinting);
        tried.setStyleStrategy(w.antialiased ? QFont::PreferDefault : QFont::NoAntialias);
        if (underscore_strength(tried) >= 0.75) {
            return tried;
        }
    }
    // No way reached 0.75: the font goes back with its own hinting and style strategy.
    return font;
}

QFont with_face(const QFont& font, const std::string& face) {
    QFont result = font;
    QStringList families{QString::fromStdString(face)};
    // A face that is itself a fallback stays first and is not listed twice.
    for (const QString& fallback : japanese_gothic_fallbacks()) {
        if (!families.contains(fallback)) {
            families.append(fallback);
        }
    }
    result.setFamilies(families);
    return with_whole_low_marks(result);
}

QFont japanese_gothic_font(int point_size) {
    QFont font = QFont();
    font.setPointSize(point_size);
    return with_face(font, japanese_gothic_face);
}

std::string face_of(const QFont& font) {
    const QStringList families = font.families();
    return (families.isEmpty() ? font.family() : families.front()).toStdString();
}

} // namespace brimtag
