#pragma once

namespace brimtag {

// Whether a window can be shown: a desktop session names its display (DISPLAY or
// WAYLAND_DISPLAY), or QT_QPA_PLATFORM names a platform of its own (offscreen, for one).
// Empty variables count as unset.
bool desktop_session_available();

// The one line printed when the window is asked for without a desktop session.
extern const char* const no_desktop_message;

} // namespace brimtag
