#pragma once

namespace brimtag {

// Whether the user sits at a desktop session: DISPLAY or WAYLAND_DISPLAY names a display
// (an empty variable counts as unset). The batch shows its result in a message box then,
// and the window may be opened.
bool has_desktop_session();

} // namespace brimtag
