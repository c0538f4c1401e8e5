// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QLabel>

namespace brimtag {

// A one-line text that is always read whole: when it is wider than the control, its
// middle gives way to "…" (so both the start and the end of a name stay in view), and
// the tooltip and the accessible description hold the whole text. framed: drawn sunken on the base
// colour, as a read-only box.
class elided_label : public control {
public:
    elided_label(QWidget* container, const std::string& name, bool framed);

    std::string Text() const { return text_; }
    bool set_Text(const std::string& text);

    // What the control shows now: the text, or its elided form.
    std::string shown_text() const;

private:
    class view;
    view* view_;
    std::string text_;
};

} // namespace brimtag
