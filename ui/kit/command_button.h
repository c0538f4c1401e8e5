// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QIcon>
#include <QPushButton>
#include <functional>

namespace brimtag {

// A push button with a caption or a picture. Space and Enter press it when it has the
// focus.
class command_button : public control {
public:
    command_button(QWidget* container, const std::string& name, const std::string& caption);

    std::string Caption() const override;
    bool set_Caption(const std::string& caption) override;

    // The picture fills the button but for a small margin; a null icon removes it.
    bool set_Picture(const QIcon& picture);
    bool has_Picture() const;

    std::function<void()> on_click;

private:
    QPushButton* button_;
};

} // namespace brimtag
