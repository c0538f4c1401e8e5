// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/system_colour.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

namespace brimtag {

// Mouse pointers a control can show (the classic numbering).
enum class mouse_pointer {
    default_pointer = 0,
    arrow = 1,
    size_north_south = 7,
    size_west_east = 9,
};

// What every control has: a place and size in twips inside its container's client area,
// visibility, enabled state, a back colour by role and, where the control shows one, a
// caption. Derived controls create their widget and hand it to attach().
class control {
public:
    control() = default;
    virtual ~control();
    control(const control&) = delete;
    control& operator=(const control&) = delete;

    QWidget* widget() const { return widget_; }
    std::string name() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool set_Left(int twips);
    bool set_Top(int twips);
    // A negative width or height is refused (false); the control keeps its size.
    bool set_Width(int twips);
    bool set_Height(int twips);
    // All four at once, as at design time; false (and nothing changed) for a negative size.
    bool set_place(int left, int top, int width, int height);

    // The control's own setting, whatever its container shows.
    bool Visible() const;
    bool set_Visible(bool visible);
    bool Enabled() const;
    virtual bool set_Enabled(bool enabled);

    system_colour BackColor() const { return back_colour_; }
    virtual bool set_BackColor(system_colour colour);

    mouse_pointer MousePointer() const { return pointer_; }
    bool set_MousePointer(mouse_pointer pointer);

    // Controls that show a caption override both; the others refuse it.
    virtual std::string Caption() const { return {}; }
    virtual bool set_Caption(const std::string& caption);

    // The text a pointer resting on the control shows.
    bool set_ToolTipText(const std::string& text);
    // What a screen reader says the control is ("Source folders"), whatever it shows, and
    // what it says besides when the name is not enough. Both reach the widget the focus
    // lands on too (an editable box's text line), which is the one a screen reader meets.
    bool set_accessible_name(const std::string& text);
    bool set_accessible_description(const std::string& text);

    // Places the widget again from the stored twips (after its container's client origin
    // moved, or the screen's DPI changed).
    void apply_geometry();

protected:
    // The context of every Qt connection to the control's handlers: it goes first when
    // the control goes, so no signal reaches a half-destroyed control.
    QObject* events() { return events_.get(); }
    // Takes the widget and names it; its place starts at 0, 0 with no size.
    void attach(QWidget* widget, const std::string& name);

private:
    std::unique_ptr<QObject> events_ = std::make_unique<QObject>();
    QPointer<QWidget> widget_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    system_colour back_colour_ = system_colour::window_background;
    mouse_pointer pointer_ = mouse_pointer::default_pointer;
};

// The client-area origin of a container widget in pixels (inside its border).
QPoint client_origin(const QWidget* container);

// Key codes given to key-press handlers.
inline constexpr int key_backspace = 8;
inline constexpr int key_enter = 13;
inline constexpr int key_escape = 27;

} // namespace brimtag
