// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace brimtag {

// A timer: raises Timer every Interval milliseconds while it is enabled and the interval
// is above 0. It has no widget and no place.
class timer {
public:
    explicit timer(const std::string& name);

    int Interval() const { return interval_; }
    // A negative interval is refused; 0 stops the ticks until a positive one is set.
    bool set_Interval(int milliseconds);
    bool Enabled() const { return enabled_; }
    bool set_Enabled(bool enabled);

    // Whether ticks are coming now.
    bool running() const;

    std::function<void()> on_timer;

private:
    void apply();

    std::unique_ptr<QTimer> timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

} // namespace brimtag
