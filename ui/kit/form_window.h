// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QMenuBar;
class QStatusBar;

namespace brimtag {

// The window frame: an outer size in twips, a client area below the menu bar, the
// minimised state, and the events Resize and Unload. Controls of the window go into
// client(); menus into menu_bar().
class form_window {
public:
    explicit form_window(const std::string& name);
    ~form_window();
    form_window(const form_window&) = delete;
    form_window& operator=(const form_window&) = delete;

    QWidget* widget() const;
    QWidget* client() const;
    QMenuBar* menu_bar();
    // The status line at the window's foot, below the client area (created on first use).
    QStatusBar* status_bar();

    std::string Caption() const;
    bool set_Caption(const std::string& caption);

    // Outer size, title bar and borders included. Set before the window manager has framed
    // the window, the size is kept and given to the framed window once its frame is known,
    // so the outer size is the size set. Never larger than the screen's available area (at
    // any scale factor): a larger size is cut down to it.
    int Width() const;
    int Height() const;
    bool set_Width(int twips);
    bool set_Height(int twips);

    // The client area in twips (below the menu bar).
    int ScaleLeft() const { return 0; }
    int ScaleTop() const { return 0; }
    int ScaleWidth() const;
    int ScaleHeight() const;

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    bool set_WindowState(int state);

    // Buffered drawing; Qt always draws buffered, so the flag is only kept.
    bool AutoRedraw() const { return auto_redraw_; }
    void set_AutoRedraw(bool on) { auto_redraw_ = on; }
    // Repaints the window at once.
    void Refresh();

    // Closes the window; false when a handler cancelled it.
    bool Unload();

    // Raised when the window is shown, on every change of its size, and when it comes
    // back from being minimised.
    std::function<void()> on_resize;
    // Raised when the window is being closed by any route; setting cancel to a value other
    // than 0 keeps it open.
    std::function<void(int& cancel)> on_unload;

private:
    class frame;
    friend class frame;
    void place_client();
    void raise_resize_if_changed();
    // The frame's decoration (title bar and borders) in pixels, as far as known.
    QSize decoration() const;
    // The outer size in pixels cut down to the screen's available area.
    QSize fitted(QSize outer) const;
    void resize_outer(QSize outer);
    // Gives a window framed since the size was set its outer size, and keeps it on screen.
    void apply_wanted_outer();

    frame* frame_;
    QWidget* client_;
    QMenuBar* menu_bar_ = nullptr;
    QStatusBar* status_bar_ = nullptr;
    bool auto_redraw_ = false;
    QSize last_reported_;
    QSize wanted_outer_; // set before the frame was known; invalid once applied
};

} // namespace brimtag
