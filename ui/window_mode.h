// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// The window branch of Main: loads the settings, shows frm_Main and runs until it is
// closed. Returns the exit status.
int run_window_mode();

} // namespace brimtag
