// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace brimtag {

enum class scroll_bars { none = 0, horizontal = 1, vertical = 2, both = 3 };

// A text box, one line or several. A multi-line box with a horizontal scroll bar does not
// wrap its lines.
class text_box : public control {
public:
    text_box(QWidget* container, const std::string& name, bool multi_line,
             scroll_bars bars = scroll_bars::none);

    std::string Text() const;
    // Raises Change inside the call when the text differs.
    bool set_Text(const std::string& text);

    bool MultiLine() const { return multi_line_; }
    // A locked box can be read, selected and scrolled but not edited.
    bool Locked() const { return locked_; }
    bool set_Locked(bool locked);

    system_colour ForeColor() const { return fore_colour_; }
    bool set_ForeColor(system_colour colour);
    bool set_BackColor(system_colour colour) override;

    std::string FontName() const;
    // The face first, then the Japanese Gothic fallback; the size is kept.
    bool set_FontName(const std::string& face);

    std::function<void()> on_change;
    std::function<void(int& key)> on_key_press;
    std::function<void()> on_lost_focus;

private:
    void apply_colours();

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    bool multi_line_;
    bool locked_ = false;
    bool setting_ = false;
    QString known_text_;
    system_colour fore_colour_ = system_colour::window_text;
};

} // namespace brimtag
