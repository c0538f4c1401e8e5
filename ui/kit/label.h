// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QLabel>

namespace brimtag {

enum class alignment { left = 0, right = 1, center = 2 };

// A caption on the window; a transparent label shows its container's background.
class label : public control {
public:
    label(QWidget* container, const std::string& name, const std::string& caption);

    std::string Caption() const override;
    bool set_Caption(const std::string& caption) override;

    alignment Alignment() const { return alignment_; }
    bool set_Alignment(alignment value);

    // A caption too wide for the label goes on over further lines, broken between words.
    bool set_WordWrap(bool wrap);

    // The control this label names for a screen reader (its labelled-by relation). The
    // caption is not changed: it carries no access key.
    bool set_buddy(control& named);

    bool Transparent() const { return transparent_; }
    bool set_Transparent(bool transparent);
    bool set_BackColor(system_colour colour) override;

private:
    QLabel* label_;
    alignment alignment_ = alignment::left;
    bool transparent_ = false;
};

} // namespace brimtag
