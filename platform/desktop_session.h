// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brimtag {

// Whether the user sits at a desktop session: DISPLAY or WAYLAND_DISPLAY names a display
// (an empty variable counts as unset). The batch shows its result in a message box then,
// and the window may be opened, when that display answers (reachable_displays).
bool has_desktop_session();

// Which of the displays named by DISPLAY and WAYLAND_DISPLAY answer now: the X server's
// socket (the local one, or TCP port 6000 + the display number for host:n) answers a
// connection set-up, the Wayland compositor's socket (in $XDG_RUNTIME_DIR unless the name
// is a full path) a sync request. A stale DISPLAY (after ssh -X, su or sudo, or in cron)
// names nothing that answers; one that takes the connection and says nothing counts as
// unreachable after 2 s at most, for all the displays together. A display that answers
// may still refuse us (an X server without our cookie): the window system's own opening
// has the last word.
struct display_answers {
    bool x11 = false;
    bool wayland = false;
};
display_answers reachable_displays();

} // namespace brimtag
