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

    void set_whole(const parted_text& parts) {
        parts_ = parts;
        const std::string text = whole_text(parts);
        const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        setToolTip(whole);
        // A screen reader reads the whole text, however little of it is in view.
        setAccessibleDescription(whole);
        update_shown();
    }
    QString shown() const { return text(); }
    // The room the text has: the contents less the margins and a pixel each side.
    int frame_width() const { return width() - contentsRect().width() + 2 * margin() + 2; }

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
        const QString fitted = fitted_text(parts_, fontMetrics(), room);
        if (fitted != text()) {
            setText(fitted);
        }
    }

    parted_text parts_;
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
    return set_Text(parted_text{{text, text_part::gives_way::in_middle}});
}

bool elided_label::set_Text(const parted_text& text) {
    text_ = text;
    view_->set_whole(text);
    if (on_text_change) {
        on_text_change();
    }
    return true;
}

int elided_label::whole_width() const {
    const std::string text = Text();
    return view_->fontMetrics().horizontalAdvance(
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) +
           view_->frame_width();
}

int elided_label::least_width() const {
    return brimtag::least_width(text_, view_->fontMetrics()) + view_->frame_width();
}

std::string elided_label::shown_text() const {
    return view_->shown().toStdString();
}

} // namespace brimtag
