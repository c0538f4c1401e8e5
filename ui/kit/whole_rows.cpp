// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/whole_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brimtag {

namespace {

int darkness_against(QRgb pixel, QRgb background) {
    return std::max({std::abs(qRed(pixel) - qRed(background)),
                     std::abs(qGreen(pixel) - qGreen(background)),
                     std::abs(qBlue(pixel) - qBlue(background))});
}

// The row drawn selected, as the view's style draws it, with room around it in black: the
// highlighted text is light, so that what it draws outside the band shows there too.
QImage drawn_row(QStyleOptionViewItem option, const QString& text, int width, int height,
                 qreal ratio) {
    constexpr int room = 4;
    QImage image(QSize(width, height + 2 * room) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    option.rect = QRect(0, room, width, height);
    option.text = text;
    option.state |= QStyle::State_Selected | QStyle::State_Enabled;
    QPainter painter(&image);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, &painter, option.widget);
    painter.end();
    return image;
}

// How a row of that height shows its underscores.
enum class underscore_fit {
    cut,   // some of it is drawn outside the row's band
    faint, // inside, but lighter than the letters' strokes (straddling two pixel rows)
    whole  // inside, and as dark against the band as the letters nearly
};

// Where "I_I" and "I I" differ, the underscore is drawn. Both are drawn as wide as the wider
// of them: in a proportional face an underscore and a blank differ in width.
underscore_fit fit_of(const QStyleOptionViewItem& option, int height, qreal ratio) {
    const QString with_mark = QStringLiteral("I_I");
    const QString with_blank = QStringLiteral("I I");
    const int width = std::max(option.fontMetrics.horizontalAdvance(with_mark),
                               option.fontMetrics.horizontalAdvance(with_blank)) +
                      8;
    const QImage marks = drawn_row(option, with_mark, width, height, ratio);
    const QImage blanks = drawn_row(option, with_blank, width, height, ratio);
    if (marks.isNull() || marks.size() != blanks.size()) {
        return underscore_fit::cut;
    }
    const int top = static_cast<int>(std::lround(4 * ratio));
    const int bottom = static_cast<int>(std::lround((4 + height) * ratio));
    const QRgb band = blanks.pixel(blanks.width() - 2, (top + bottom) / 2);
    int letters = 0;
    int underscore = 0;
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            const bool inside = y >= top && y < bottom;
            if (marks.pixel(x, y) != blanks.pixel(x, y)) {
                if (!inside) {
                    return underscore_fit::cut;
                }
                underscore = std::max(underscore, darkness_against(marks.pixel(x, y), band));
            } else if (inside) {
                letters = std::max(letters, darkness_against(marks.pixel(x, y), band));
            }
        }
    }
    return underscore * 4 >= letters * 3 ? underscore_fit::whole : underscore_fit::faint;
}

class whole_rows_delegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem text_only = option;
        initStyleOption(&text_only, index);
        const int needed = whole_row_height(text_only) - QFontMetrics(text_only.font).height();
        if (needed > 0) {
            size.setHeight(size.height() + needed);
        }
        return size;
    }
};

} // namespace

int whole_row_height(const QStyleOptionViewItem& option) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    // Found once a font and style: a list asks for every row it lays out.
    static QHash<QString, int> known;
    const QString key = option.font.key() + QLatin1Char('/') + QString::number(ratio) +
                        QLatin1Char('/') + (style != nullptr ? style->name() : QString());
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    const int height = QFontMetrics(option.font).height();
    // A pixel or two more is all a face needs. The lowest height that shows the underscore
    // whole; where none does (a face that draws it as a hairline), the lowest that draws
    // it inside the row at all.
    int row = 0;
    int uncut = 0;
    for (int tried = height; tried <= height + 6 && row == 0; ++tried) {
        const underscore_fit fit = fit_of(option, tried, ratio);
        if (fit == underscore_fit::whole) {
            row = tried;
        } else if (fit == underscore_fit::faint && uncut == 0) {
            uncut = tried;
        }
    }
    row = row != 0 ? row : uncut != 0 ? uncut : height;
    // A box's drop-down draws its text a pixel lower than the style draws it alone (seen
    // with the Fusion style at 100 %, where the underscore then left the band again): a
    // pixel of room above and below the text keeps it inside there too.
    row += 2;
    known.insert(key, row);
    return row;
}

void keep_rows_whole(QAbstractItemView& view) {
    view.setItemDelegate(new whole_rows_delegate(&view));
}

void keep_rows_whole(QComboBox& box) {
    box.setItemDelegate(new whole_rows_delegate(&box));
}

} // namespace brimtag
