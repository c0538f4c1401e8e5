// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_mode.h"

#include "platform/desktop_session.h"
#include "platform/exit_status.h"
#include "platform/program_location.h"
#include "settings/settings_file.h"
#include "ui/close_on_signal.h"
#include "ui/frm_main/frm_main.h"
#include "ui/kit/window_system.h"
#include "ui/pictures.h"
#include "ui/raise_on_request.h"
#include "ui/version_record.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace brimtag {
namespace {

const char* const no_desktop_message =
    "brimtag: the window needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set); "
    "to copy without the window, name the files on the command line (see brimtag --help).";
const char* const no_answer_message =
    "brimtag: the window needs a desktop session (the display that DISPLAY or "
    "WAYLAND_DISPLAY names cannot be opened); to copy without the window, name the files "
    "on the command line (see brimtag --help).";

// The status-4 line, and the status.
int no_desktop() {
    std::fprintf(stderr, "%s\n", has_desktop_session() ? no_answer_message : no_desktop_message);
    return exit_no_desktop;
}

} // namespace

int run_window_mode() {
    // Without a display that answers Qt would abort; say what to do instead, before any
    // Qt object. A platform of its own named in QT_QPA_PLATFORM (offscreen, for one)
    // needs no display.
    const std::optional<std::string> platform = qt_platform_to_open();
    if (!platform) {
        return no_desktop();
    }
    const std::unique_ptr<QApplication> application = open_application(*platform, no_desktop);
    QApplication::setApplicationName(QString::fromStdString(program_version().ProductName));
    // The menu entry's name (desktop/org.brimtag.BrimTag.desktop): Wayland compositors
    // match the window to its entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brimtag.BrimTag"));
    QApplication::setWindowIcon(window_icon());
    install_qt_yield_hook();

    Load_Settings();
    frm_Main window;
    window.Show();

    // From here on SIGTERM, SIGHUP and SIGINT close the window as its close button does,
    // so Form_Unload saves the settings (a logout or a kill keeps them).
    // A second start without arguments brings this window to the front.
    const raise_on_request raising(executable_base_name(),
                                   [&window] { bring_to_front(*window.form().widget()); });
    close_on_signal closing;
    closing.install([&window] { window.form().Unload(); });

    const int status = QApplication::exec();
    return status == 0 ? exit_done : status;
}

} // namespace brimtag
