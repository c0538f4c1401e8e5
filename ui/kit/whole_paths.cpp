// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/whole_paths.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace brimtag {

namespace {

QString plain_as_html(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// The text as one word that no line break may split: a word joiner (U+2060) between any two
// characters, a no-break space for a space. (A rich text's "white-space: pre" holds only
// for a whole paragraph, not for a part of one.)
QString unbreakable(const QString& text) {
    QString joined;
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Never between the two halves of a character beyond the first plane.
        if (i > 0 && !c.isLowSurrogate()) {
            joined += QChar(0x2060);
        }
        joined += c == QLatin1Char(' ') ? QChar(0x00A0) : c;
    }
    return joined;
}

// Where the next of the paths starts in text from `from` on, and which one it is (the
// longest of those starting there, so that a path that begins another is not cut short).
qsizetype next_path(const QString& text, qsizetype from, const std::vector<QString>& paths,
                    const QString*& found) {
    qsizetype best = -1;
    found = nullptr;
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        const qsizetype at = text.indexOf(path, from);
        if (at < 0) {
            continue;
        }
        if (best < 0 || at < best || (at == best && path.size() > found->size())) {
            best = at;
            found = &path;
        }
    }
    return best;
}

} // namespace

QString text_keeping_paths_whole(const QString& text, const std::vector<QString>& paths,
                                 const QFontMetrics& metrics, int max_width) {
    QString html;
    qsizetype from = 0;
    const QString* path = nullptr;
    for (qsizetype at = next_path(text, from, paths, path); at >= 0;
         at = next_path(text, from, paths, path)) {
        html += plain_as_html(text.mid(from, at - from));
        html += unbreakable(metrics.elidedText(*path, Qt::ElideMiddle, max_width)).toHtmlEscaped();
        from = at + path->size();
    }
    return html + plain_as_html(text.mid(from));
}

int dialog_path_width(const QWidget& dialog) {
    // A box's icon and margins take some 120 pixels beside its text.
    constexpr int beside_text = 120;
    const QScreen* screen = dialog.screen();
    const int screen_width = screen != nullptr ? screen->availableGeometry().width() : 640;
    const int reading_width = 60 * dialog.fontMetrics().averageCharWidth();
    return std::max(200, std::min(screen_width - beside_text, reading_width));
}

void set_text_keeping_paths_whole(QMessageBox& box, const QString& text,
                                  const std::vector<QString>& paths) {
    box.setTextFormat(Qt::RichText);
    box.setText(text_keeping_paths_whole(text, paths, box.fontMetrics(), dialog_path_width(box)));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setToolTip(text);
        label->setAccessibleDescription(text);
    }
}

} // namespace brimtag
