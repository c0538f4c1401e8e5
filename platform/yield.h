// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// Long loops call yield() between their steps so that pending window events can run.
// Below the window there are no events: the hook is a no-op until the window installs
// one that processes pending Qt events.
using yield_hook = void (*)();

void set_yield_hook(yield_hook hook);
void yield();

} // namespace brimtag
