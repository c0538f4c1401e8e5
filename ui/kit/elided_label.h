// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"
#include "ui/kit/fitted_text.h"

#include <QLabel>
#include <functional>

namespace brimtag {

// A one-line text that is always read whole: when it is wider than the control, its parts
// give way as fitted_text.h says (a plain text gives up its middle, so both the start and
// the end of a name stay in view), and the tooltip and the accessible description hold the
// whole text. framed: drawn sunken on the base colour, as a read-only box.
class elided_label : public control {
public:
    elided_label(QWidget* container, const std::string& name, bool framed);

    // The whole text, its parts joined.
    std::string Text() const { return whole_text(text_); }
    const parted_text& Parts() const { return text_; }
    // A plain text: its middle gives way.
    bool set_Text(const std::string& text);
    bool set_Text(const parted_text& text);

    // The widths in pixels the text needs whole, and at the least (fitted_text.h).
    int whole_width() const;
    int least_width() const;
    // Told after each new text, so a line that shares its room can share it anew.
    std::function<void()> on_text_change;

    // What the control shows now: the text, or its elided form.
    std::string shown_text() const;

private:
    class view;
    view* view_;
    parted_text text_;
};

} // namespace brimtag
