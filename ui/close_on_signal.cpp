// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/close_on_signal.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace brimtag {

namespace {

constexpr std::array<int, 3> closing_signals = {SIGTERM, SIGHUP, SIGINT};

void restore_default_actions() {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    for (const int number : closing_signals) {
        ::sigaction(number, &default_action, nullptr);
    }
}

// The pipe's write end, for the signal handler; -1 while none is installed.
volatile std::sig_atomic_t signal_pipe_write = -1;

extern "C" void write_signal_to_pipe(int number) {
    // The handler can interrupt code that is about to read errno, which write may change.
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    const int fd = signal_pipe_write;
    if (fd >= 0) {
        // A full pipe already holds a request to close; losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

} // namespace

struct close_on_signal::notifier {
    int read_end = -1;
    int write_end = -1;
    std::unique_ptr<QSocketNotifier> socket;
    std::function<void()> action;

    ~notifier() {
        // The notifier goes before its descriptor is closed, so the event loop never watches a
        // closed or reused number.
        socket.reset();
        if (read_end >= 0) {
            ::close(read_end);
        }
        if (write_end >= 0) {
            ::close(write_end);
        }
    }

    void drain_and_act() {
        std::array<unsigned char, 64> bytes{};
        // Empties the pipe first, so several waiting signals lead to one action. The loop ends
        // because the non-blocking read fails on an empty pipe instead of waiting.
        while (::read(read_end, bytes.data(), bytes.size()) > 0) {
        }
        if (action) {
            action();
        }
    }
};

// Defaulted here, where notifier is a complete type, as its unique_ptr needs for deletion.
close_on_signal::close_on_signal() = default;

bool close_on_signal::install(std::function<void()> action) {
    auto made = std::make_unique<notifier>();
    std::array<int, 2> ends{};
    // O_NONBLOCK keeps both the handler's write and the draining read from hanging; O_CLOEXEC
    // closes the pipe in programs started by exec.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    made->read_end = ends[0];
    made->write_end = ends[1];
    made->action = std::move(action);
    made->socket = std::make_unique<QSocketNotifier>(made->read_end, QSocketNotifier::Read);
    // Stays valid after the move into notifier_, which passes on ownership but leaves the object
    // in place.
    notifier* raw = made.get();
    QObject::connect(made->socket.get(), &QSocketNotifier::activated, made->socket.get(),
                     [raw] { raw->drain_and_act(); });

    // Set before the first handler is installed, so a signal arriving at once already finds the
    // pipe.
    signal_pipe_write = made->write_end;
    struct sigaction handling {};
    handling.sa_handler = &write_signal_to_pipe;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = SA_RESTART;
    for (const int number : closing_signals) {
        // Handlers installed so far are undone and the descriptor is withdrawn before made closes
        // the pipe on return.
        if (::sigaction(number, &handling, nullptr) != 0) {
            restore_default_actions();
            signal_pipe_write = -1;
            return false;
        }
    }
    notifier_ = std::move(made);
    return true;
}

close_on_signal::~close_on_signal() {
    if (!notifier_) {
        return;
    }
    // Back to the default actions before the pipe goes.
    restore_default_actions();
    // The member notifier_ is destroyed after this body and closes the pipe then, when no handler
    // can write to it.
    signal_pipe_write = -1;
}

} // namespace brimtag
