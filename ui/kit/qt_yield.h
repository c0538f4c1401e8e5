// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// Processes the pending Qt events once: the window's yield hook.
void process_pending_events();

// Installs process_pending_events as the yield hook of platform/yield.h.
void install_qt_yield_hook();

} // namespace brimtag
