// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/progress_bar.h"

#include <QProgressBar>

namespace brimtag {

namespace {

constexpr int bar_range = 1000;

int per_mille(std::uint64_t value, std::uint64_t max) {
    if (max == 0) {
        return 0;
    }
    if (value >= max) {
        return bar_range;
    }
    // value < max, so the quotient is below bar_range; dividing first keeps the product
    // inside 64 bits for any size a file system can hold.
    const std::uint64_t step = max / bar_range;
    if (step > 0) {
        return static_cast<int>(value / step > bar_range - 1 ? bar_range - 1 : value / step);
    }
    return static_cast<int>(value * bar_range / max);
}

} // namespace

progress_bar::progress_bar(QWidget* container, const std::string& name)
    : bar_(new QProgressBar(container)) {
    bar_->setRange(0, bar_range);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    attach(bar_, name);
}

bool progress_bar::set_progress(std::uint64_t value, std::uint64_t max) {
    value_ = value;
    max_ = max;
    const int shown = per_mille(value, max);
    if (bar_->value() != shown) {
        bar_->setValue(shown);
        // QProgressBar repaints only for steps of a chunk's width (a ninth of a narrow
        // bar), which left the bar up to a tenth behind; a flat bar shows every step.
        bar_->update();
    }
    return true;
}

int progress_bar::shown_per_mille() const {
    return bar_->value();
}

} // namespace brimtag
