// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/shared_line.h"

#include "ui/kit/elided_label.h"

#include <algorithm>

namespace brimtag {

// Lays out two labels edge to edge, dividing the width by one static calculation. share() stores
// the labels and hooks their text changes; from then on a text change or a resize runs place(),
// which measures both and sets their geometry. Before share() there are no labels, so placing is
// skipped and the size hint is the base one.
shared_line::shared_line(QWidget* container) : QWidget(container) {}

void shared_line::share(elided_label& first, elided_label& second) {
    first_ = &first;
    second_ = &second;
    first.on_text_change = [this] { place(); };
    second.on_text_change = [this] { place(); };
    place();
}

int shared_line::first_width(int width, int first_whole, int first_least, int second_least) {
    width = std::max(0, width);
    // However long the first text, the second keeps its least width or a third of the line.
    const int kept_for_second = std::min(second_least, width / 3);
    // With width 90, first_whole 280 and least widths 50 and 80, the 10 left beside the second is
    // raised to 50, under the cap of 60, and the second gets 40.
    const int wanted = std::max(std::min(first_whole, width - second_least), first_least);
    return std::clamp(wanted, 0, width - kept_for_second);
}

QSize shared_line::sizeHint() const {
    if (first_ == nullptr) {
        return QWidget::sizeHint();
    }
    const QSize first = first_->widget()->sizeHint();
    const QSize second = second_->widget()->sizeHint();
    return {first.width() + second.width(), std::max(first.height(), second.height())};
}

QSize shared_line::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void shared_line::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void shared_line::place() {
    if (first_ == nullptr) {
        return;
    }
    const int first =
        first_width(width(), first_->whole_width(), first_->least_width(), second_->least_width());
    first_->widget()->setGeometry(0, 0, first, height());
    second_->widget()->setGeometry(first, 0, width() - first, height());
}

} // namespace brimtag
