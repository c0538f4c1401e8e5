// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <cstdint>

class QProgressBar;

namespace brimtag {

// A horizontal bar that fills from the left as work gets done. Value and Max are counts
// of anything (bytes here); 64-bit counts are scaled to the widget's range, so a file of
// many gigabytes still moves the bar smoothly.
class progress_bar : public control {
public:
    progress_bar(QWidget* container, const std::string& name);

    std::uint64_t Value() const { return value_; }
    std::uint64_t Max() const { return max_; }
    // Both at once; a value above the maximum shows a full bar. A maximum of 0 shows an
    // empty bar.
    bool set_progress(std::uint64_t value, std::uint64_t max);

    // The share done in thousandths, as the bar shows it.
    int shown_per_mille() const;

private:
    QProgressBar* bar_;
    std::uint64_t value_ = 0;
    std::uint64_t max_ = 0;
};

} // namespace brimtag
