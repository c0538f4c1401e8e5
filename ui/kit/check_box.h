// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QCheckBox>
#include <functional>

namespace brimtag {

// A check box: Value 0 off, 1 on, 2 greyed. Click comes when the user clicks it and when
// code sets Value to a different value.
class check_box : public control {
public:
    check_box(QWidget* container, const std::string& name, const std::string& caption);

    int Value() const;
    // Values other than 0, 1 and 2 are refused.
    bool set_Value(int value);

    std::string Caption() const override;
    bool set_Caption(const std::string& caption) override;

    std::function<void()> on_click;

private:
    QCheckBox* box_;
    bool setting_ = false;
};

} // namespace brimtag
