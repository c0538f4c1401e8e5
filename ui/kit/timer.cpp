// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/timer.h"

namespace brimtag {

// Wraps a QTimer whose tick calls on_timer if one is set. Both setters store their value and then
// call apply(), which alone starts or stops the QTimer.
timer::timer(const std::string& name) : timer_(std::make_unique<QTimer>()) {
    timer_->setObjectName(QString::fromStdString(name));
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (on_timer) {
            on_timer();
        }
    });
}

bool timer::set_Interval(int milliseconds) {
    if (milliseconds < 0) {
        return false;
    }
    interval_ = milliseconds;
    apply();
    return true;
}

bool timer::set_Enabled(bool enabled) {
    enabled_ = enabled;
    apply();
    return true;
}

bool timer::running() const {
    return timer_->isActive();
}

// Setting the interval or enabling again starts a fresh interval.
void timer::apply() {
    // Since enabled_ starts true, setting a positive interval is enough to start the ticks.
    if (enabled_ && interval_ > 0) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

} // namespace brimtag
