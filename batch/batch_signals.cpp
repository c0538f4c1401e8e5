// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_signals.h"

#include "platform/signal_cleanup.h"

#include <array>
#include <csignal>

namespace brimtag {
namespace {

constexpr std::array<int, 3> ending_signals = {SIGTERM, SIGINT, SIGHUP};

// The handler can reach only a static object (platform/signal_cleanup.h says why).
signal_cleanup temporaries;

// Only async-signal-safe calls: the unlinks of remove_all, then the signal again, now with
// its default action (SA_RESETHAND put it back).
void end_after_cleanup(int number) {
    temporaries.remove_all();
    std::raise(number);
}

} // namespace

signal_cleanup& remove_temporary_copy_on_signals() {
    struct sigaction action {};
    action.sa_handler = &end_after_cleanup;
    sigemptyset(&action.sa_mask);
    for (const int number : ending_signals) {
        sigaddset(&action.sa_mask, number); // one cleanup at a time
    }
    action.sa_flags = SA_RESETHAND;
    for (const int number : ending_signals) {
        struct sigaction previous {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(number, &action, nullptr);
    }
    return temporaries;
}

} // namespace brimtag
