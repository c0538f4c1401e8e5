/*
 * Tells from the environment whether a window can be shown, and holds the line to print when it
 * cannot; one non-empty variable of the three is enough.
 */
#include "ui/desktop_session.h"

#include <cstdlib>

namespace brimtag {

namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

const char* const no_desktop_message =
    "brimtag: the window needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set); "
    "to copy without the window, name the files on the command line (see brimtag --help).";

bool desktop_session_available() {
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY") || is_set("QT_QPA_PLATFORM");
}

} // namespace brimtag
