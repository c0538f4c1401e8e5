// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace brimtag {

class elided_label::view : public QLabel {
public:
    explicit view(QWidget* container) : QLabel(container) {}

    void set_whole(const QString& whole) {
        whole_ = whole;
        setToolTip(whole);
        // A screen reader reads the whole text, however little of it is in view.
        setAccessibleDescription(whole);
        update_shown();
    }
    QString shown() const { return text(); }

protected:
    // A label draws no focus of its own: the frame shows it, as a box's does.
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = contentsRect();
            option.backgroundColor = palette().color(backgroundRole());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        update_shown();
    }

private:
    void update_shown() {
        const int room = contentsRect().width() - 2 * margin() - 2;
        const QString fitted = fontMetrics().elidedText(whole_, Qt::ElideMiddle, room);
        if (fitted != text()) {
            setText(fitted);
        }
    }

    QString whole_;
};

elided_label::elided_label(QWidget* container, const std::string& name, bool framed)
    : view_(new view(container)) {
    view_->setTextFormat(Qt::PlainText);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text can be selected and copied from the keyboard, so it takes the focus.
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setFocusPolicy(Qt::StrongFocus);
    if (framed) {
        view_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        view_->setBackgroundRole(QPalette::Base);
        view_->setAutoFillBackground(true);
        view_->setMargin(1);
    }
    attach(view_, name);
}

bool elided_label::set_Text(const std::string& text) {
    text_ = text;
    view_->set_whole(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

std::string elided_label::shown_text() const {
    return view_->shown().toStdString();
}

} // namespace brimtag
