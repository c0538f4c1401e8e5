// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening the window system without ever aborting: Qt ends the process with a core dump
// when its platform cannot be opened (a stale DISPLAY, a Wayland socket that names no
// compositor), so the display is probed first and Qt's last word is caught.

#include <QApplication>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brimtag {

// The Qt platform (a list Qt tries in order, split by ";") to open a window or a message
// box on, or none when nothing can be opened. QT_QPA_PLATFORM as the user set it, less
// the entries whose display does not answer; without it, the displays that answer
// (reachable_displays), the session's own kind first. A platform that needs no display
// (offscreen, vnc, ...) is taken as it is.
std::optional<std::string> qt_platform_to_open();

// Whether the platform (the first of the list, which Qt tries first) draws into memory
// only, so that nobody sees what it shows: offscreen and minimal. A message box there
// would wait for a click that never comes.
bool shows_nothing(const std::string& platform);

// The application on that platform, made with the program's name alone as its arguments
// (the user's arguments are file names, never options of the window system). Should Qt
// still fail to open it, refused runs (it tells the user what happened) and the process
// ends with the status refused returns, not with a core dump.
std::unique_ptr<QApplication> open_application(const std::string& platform,
                                               std::function<int()> refused);

} // namespace brimtag
