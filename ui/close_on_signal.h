// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace brimtag {

// Turns SIGTERM, SIGHUP and SIGINT into a call on the user-interface thread: the signal
// handler only writes the signal's number into a pipe (nothing else is safe there), and a
// socket notifier reading the pipe in the event loop runs the action. A signal that comes
// before the event loop runs waits in the pipe and is acted on as soon as it runs.
class close_on_signal {
public:
    close_on_signal();
    close_on_signal(const close_on_signal&) = delete;
    close_on_signal& operator=(const close_on_signal&) = delete;
    // Installs the handlers; false (and nothing installed) when the pipe or a handler
    // cannot be made. A QCoreApplication must exist.
    bool install(std::function<void()> action);
    ~close_on_signal();

private:
    struct notifier;
    std::unique_ptr<notifier> notifier_;
};

} // namespace brimtag
