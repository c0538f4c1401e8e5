// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every handler of the window guards its own body: a step that fails (a setter that
// refused its value, or anything thrown on the way) ends the handler at that point, its
// recovery steps run, and nothing reaches the event loop. A failure inside the recovery
// steps ends them too; the controls keep whatever they show then.

namespace brimtag {

// steps() returns false at its first failing step.
template <class Steps, class Recovery>
void run_guarded(Steps&& steps, Recovery&& recovery) noexcept {
    bool done = false;
    try {
        done = steps();
    } catch (...) {
        done = false;
    }
    if (done) {
        return;
    }
    try {
        recovery();
    } catch (...) {
        // The recovery ends here; the controls stay as they are.
    }
}

// A handler without recovery steps: a failure is ignored.
template <class Steps> void run_guarded(Steps&& steps) noexcept {
    run_guarded(steps, [] {});
}

} // namespace brimtag
