// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QRadioButton>
#include <functional>

namespace brimtag {

// An option button: one of the option buttons in the same container is on. Turning one on
// (by a click or from code) turns the others off and raises its Click; the window binds the
// index of a control array in the handler.
class option_button : public control {
public:
    option_button(QWidget* container, const std::string& name, const std::string& caption);

    bool Value() const;
    // true turns this one on (and the others of its container off) and raises Click when it
    // was off; false turns it off without an event.
    bool set_Value(bool on);

    std::string Caption() const override;
    bool set_Caption(const std::string& caption) override;

    std::function<void()> on_click;

private:
    QRadioButton* button_;
    bool setting_ = false;
};

} // namespace brimtag
