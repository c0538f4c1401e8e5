// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/form_window.h"

#include "ui/kit/twips.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace brimtag {

namespace {

// Wraps a top-level widget as a window measured in twips by its outer size, with a client area
// between an optional menu bar and status bar. Size changes from the setters and from the window
// system end in the same steps: the client is laid out first, then on_resize is raised, so a
// handler reads current client sizes. last_reported_ keeps one size from being reported twice.
// wanted_outer_ holds a size set before the decoration was known, until an event of the frame
// finds it known and applies it.
int to_twips(int pixels) {
    return static_cast<int>(std::lround(pixels_to_twips(pixels)));
}

} // namespace

class form_window::frame : public QWidget {
public:
    explicit frame(form_window& owner) : owner_(owner) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        owner_.place_client();
        owner_.raise_resize_if_changed();
        owner_.apply_wanted_outer();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        owner_.apply_wanted_outer();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        owner_.place_client();
        // No widget has this size, so the comparison in raise_resize_if_changed fails and
        // on_resize is raised even when the window is shown at the size last reported.
        owner_.last_reported_ = QSize(-1, -1);
        owner_.raise_resize_if_changed();
        owner_.apply_wanted_outer();
        // The window manager frames the window after it is mapped.
        QTimer::singleShot(0, this, [this] { owner_.apply_wanted_outer(); });
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // Coming back from the task bar lays the window out again.
        if (event->type() == QEvent::WindowStateChange && owner_.on_resize) {
            // A change of state may leave the size as it was, so the last report is forgotten to
            // raise on_resize anyway. Minimising counts as a change too; a handler can tell by
            // WindowState.
            owner_.last_reported_ = QSize(-1, -1);
            owner_.raise_resize_if_changed();
        }
    }
    void closeEvent(QCloseEvent* event) override {
        // Stays 0 when there is no handler or the handler leaves it alone, and the window then
        // closes.
        int cancel = 0;
        if (owner_.on_unload) {
            owner_.on_unload(cancel);
        }
        if (cancel != 0) {
            event->ignore();
        } else {
            event->accept();
        }
    }

private:
    form_window& owner_;
};

form_window::form_window(const std::string& name) : frame_(new frame(*this)) {
    frame_->setObjectName(QString::fromStdString(name));
    client_ = new QWidget(frame_);
    client_->setObjectName(QStringLiteral("client"));
    place_client();
}

form_window::~form_window() {
    // The frame's handlers call back into this object: stop them before it goes.
    on_resize = nullptr;
    on_unload = nullptr;
    // The client, both bars and the controls placed in them are children of the frame, so Qt
    // deletes them with it.
    delete frame_;
}

QWidget* form_window::widget() const {
    return frame_;
}

QWidget* form_window::client() const {
    return client_;
}

QMenuBar* form_window::menu_bar() {
    if (menu_bar_ == nullptr) {
        menu_bar_ = new QMenuBar(frame_);
        menu_bar_->setNativeMenuBar(false);
        // A child made after its parent was shown stays hidden until shown itself, and
        // place_client gives a hidden bar no room, so this comes before it.
        menu_bar_->show();
        place_client();
    }
    return menu_bar_;
}

QStatusBar* form_window::status_bar() {
    if (status_bar_ == nullptr) {
        status_bar_ = new QStatusBar(frame_);
        status_bar_->setObjectName(QStringLiteral("status_bar"));
        status_bar_->setSizeGripEnabled(false);
        status_bar_->show();
        // This shrinks the client without raising on_resize, because the frame's own size has not
        // changed.
        place_client();
    }
    return status_bar_;
}

std::string form_window::Caption() const {
    return frame_->windowTitle().toStdString();
}

bool form_window::set_Caption(const std::string& caption) {
    frame_->setWindowTitle(QString::fromStdString(caption));
    return true;
}

int form_window::Width() const {
    return to_twips(frame_->frameGeometry().width());
}

int form_window::Height() const {
    return to_twips(frame_->frameGeometry().height());
}

// Null until the window system has reported a frame; the setters and apply_wanted_outer take null
// as not known yet.
QSize form_window::decoration() const {
    return frame_->frameGeometry().size() - frame_->size();
}

QSize form_window::fitted(QSize outer) const {
    const QScreen* screen = frame_->screen();
    if (screen == nullptr) {
        return outer;
    }
    // Width and height are cut separately: 2000 x 700 on an area of 1920 x 1040 becomes 1920 x
    // 700.
    return outer.boundedTo(screen->availableGeometry().size());
}

void form_window::resize_outer(QSize outer) {
    const QSize client = fitted(outer) - decoration();
    frame_->resize(client.expandedTo(QSize(0, 0)));
    // Qt holds back the resize event of a hidden window, so layout and report are done here,
    // inside the setter. When the event does come, raise_resize_if_changed finds the size already
    // reported.
    place_client();
    raise_resize_if_changed();
}

void form_window::apply_wanted_outer() {
    if (!frame_->isVisible()) {
        return;
    }
    const QSize framing = decoration();
    if (wanted_outer_.isValid() && !framing.isNull()) {
        const QSize outer = wanted_outer_;
        // Cleared before resizing, because the resize event can call this method again and would
        // otherwise apply the same size a second time.
        wanted_outer_ = QSize();
        resize_outer(outer);
    }
    // A frame reaching past the screen's edge comes back inside it, close button and all.
    if (const QScreen* screen = frame_->screen(); screen != nullptr) {
        const QRect room = screen->availableGeometry();
        const QRect outer = frame_->frameGeometry();
        if (!room.contains(outer) && outer.width() <= room.width() &&
            outer.height() <= room.height()) {
            // QRect::right() is the last pixel inside, hence the + 1: an 800 wide window in a room
            // of 0 to 1919 may start at 1120 at most. The size check above keeps the lower bound
            // of the clamp from exceeding the upper one.
            const int left =
                std::clamp(outer.left(), room.left(), room.right() - outer.width() + 1);
            const int top = std::clamp(outer.top(), room.top(), room.bottom() - outer.height() + 1);
            frame_->move(left, top);
        }
    }
}

bool form_window::set_Width(int twips) {
    const int outer = twips_to_pixels(twips);
    if (twips < 0 || outer - decoration().width() < 0) {
        return false;
    }
    const QSize wanted(outer, frame_->frameGeometry().height());
    if (decoration().isNull()) {
        // Keeps a height set earlier, so that setting width 800 and then height 600 before the
        // window is framed leaves 800 x 600 waiting. The size is stored uncut; resize_outer fits
        // it to the screen when it is applied.
        wanted_outer_ =
            QSize(outer, wanted_outer_.isValid() ? wanted_outer_.height() : frame_->height());
    }
    resize_outer(wanted);
    return true;
}

bool form_window::set_Height(int twips) {
    const int outer = twips_to_pixels(twips);
    if (twips < 0 || outer - decoration().height() < 0) {
        return false;
    }
    const QSize wanted(frame_->frameGeometry().width(), outer);
    if (decoration().isNull()) {
        wanted_outer_ =
            QSize(wanted_outer_.isValid() ? wanted_outer_.width() : frame_->width(), outer);
    }
    resize_outer(wanted);
    return true;
}

int form_window::ScaleWidth() const {
    return to_twips(client_->width());
}

int form_window::ScaleHeight() const {
    return to_twips(client_->height());
}

int form_window::WindowState() const {
    const Qt::WindowStates state = frame_->windowState();
    // Tested first because Qt can set both flags at once: a maximised window that was then
    // minimised reports 1.
    if (state & Qt::WindowMinimized) {
        return 1;
    }
    if (state & Qt::WindowMaximized) {
        return 2;
    }
    return 0;
}

bool form_window::set_WindowState(int state) {
    switch (state) {
    case 0:
        frame_->setWindowState(Qt::WindowNoState);
        return true;
    case 1:
        frame_->setWindowState(Qt::WindowMinimized);
        return true;
    case 2:
        frame_->setWindowState(Qt::WindowMaximized);
        return true;
    default:
        return false;
    }
}

void form_window::Refresh() {
    frame_->repaint();
}

bool form_window::Unload() {
    // close() runs the frame's closeEvent, so on_unload is raised before this returns.
    return frame_->close();
}

void form_window::place_client() {
    int top = 0;
    if (menu_bar_ != nullptr && !menu_bar_->isHidden()) {
        top = menu_bar_->sizeHint().height();
        menu_bar_->setGeometry(0, 0, frame_->width(), top);
    }
    int bottom = frame_->height();
    if (status_bar_ != nullptr && !status_bar_->isHidden()) {
        const int height = status_bar_->sizeHint().height();
        // Keeps the client's height from going negative in a very low window. With a menu of 22
        // and a status bar of 20, a frame 600 high gives a client from 22 to 580; one 30 high
        // gives a client of height 0 and the status bar starts at 22.
        bottom = std::max(top, bottom - height);
        status_bar_->setGeometry(0, bottom, frame_->width(), height);
    }
    client_->setGeometry(0, top, frame_->width(), bottom - top);
}

// Resize is raised once for each new size, whether the size came from code (inside the
// setter) or from the window system (in its resize event).
void form_window::raise_resize_if_changed() {
    const QSize now = frame_->size();
    if (now == last_reported_) {
        return;
    }
    // Stored before the call, so a handler that sets the size again raises a nested report only if
    // the size really differs.
    last_reported_ = now;
    if (on_resize) {
        on_resize();
    }
}

} // namespace brimtag
