// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/raise_on_request.h"

#include "platform/window_raise.h"

#include <QSocketNotifier>
#include <QWidget>

#include <map>
#include <unistd.h>

namespace brimtag {

// One requester whose request is not whole yet, watched until it is.
struct raise_requester {
    std::string received;
    std::unique_ptr<QSocketNotifier> notifier;
};

struct raise_on_request::listener {
    std::string base_name;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void()> raise;
    std::map<int, raise_requester> waiting; // by descriptor

    // Each requester is read as far as it has written, and watched for the rest: the
    // window never waits on a requester that says nothing.
    void take_requesters() {
        for (int client = accept_raise_requester(fd); client >= 0;
             client = accept_raise_requester(fd)) {
            raise_requester& requester = waiting[client];
            if (serve_raise_requester(client, requester.received, raise)) {
                drop(client);
                continue;
            }
            requester.notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
            QObject::connect(requester.notifier.get(), &QSocketNotifier::activated,
                             [this, client] { read_on(client); });
        }
    }

    void read_on(int client) {
        const auto found = waiting.find(client);
        if (found != waiting.end() &&
            serve_raise_requester(client, found->second.received, raise)) {
            drop(client);
        }
    }

    // Stops watching before the descriptor is closed; the notifier goes once its own
    // signal has returned.
    void drop(int client) {
        const auto found = waiting.find(client);
        if (found == waiting.end()) {
            return;
        }
        if (QSocketNotifier* notifier = found->second.notifier.release()) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
        waiting.erase(found);
        ::close(client);
    }

    ~listener() {
        for (auto& [client, requester] : waiting) {
            requester.notifier.reset();
            ::close(client);
        }
    }
};

raise_on_request::raise_on_request(std::string base_name, std::function<void()> raise)
    : listener_(std::make_unique<listener>()) {
    listener_->base_name = std::move(base_name);
    listener_->fd = listen_for_raise_requests(listener_->base_name);
    if (listener_->fd < 0) {
        return; // no socket: a second start then only says that one runs
    }
    listener_->raise = std::move(raise);
    listener_->notifier = std::make_unique<QSocketNotifier>(listener_->fd, QSocketNotifier::Read);
    QObject::connect(listener_->notifier.get(), &QSocketNotifier::activated,
                     [listener = listener_.get()] { listener->take_requesters(); });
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
