// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/raise_on_request.h"

#include "platform/window_raise.h"

#include <QSocketNotifier>
#include <QWidget>

namespace brimtag {

struct raise_on_request::listener {
    std::string base_name;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

raise_on_request::raise_on_request(std::string base_name, std::function<void()> raise)
    : listener_(std::make_unique<listener>()) {
    listener_->base_name = std::move(base_name);
    listener_->fd = listen_for_raise_requests(listener_->base_name);
    if (listener_->fd < 0) {
        return; // no socket: a second start then only says that one runs
    }
    listener_->notifier = std::make_unique<QSocketNotifier>(listener_->fd, QSocketNotifier::Read);
    QObject::connect(
        listener_->notifier.get(), &QSocketNotifier::activated,
        [fd = listener_->fd, raise = std::move(raise)] { serve_raise_request(fd, raise); });
}

raise_on_request::~raise_on_request() {
    listener_->notifier.reset();
    stop_listening_for_raise_requests(listener_->fd, listener_->base_name);
}

void bring_to_front(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace brimtag
