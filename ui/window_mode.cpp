#include "ui/window_mode.h"

#include "platform/desktop_session.h"
#include "platform/exit_status.h"
#include "settings/settings_file.h"
#include "ui/close_on_signal.h"
#include "ui/frm_main/frm_main.h"
#include "ui/pictures.h"
#include "ui/version_record.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace brimtag {
namespace {

const char* const no_desktop_message =
    "brimtag: the window needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set); "
    "to copy without the window, name the files on the command line (see brimtag --help).";

// A desktop session, or a Qt platform of its own named in QT_QPA_PLATFORM (offscreen, for
// one). An empty variable counts as unset.
bool window_can_be_shown() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return has_desktop_session() || (platform != nullptr && platform[0] != '\0');
}

} // namespace

int run_window_mode() {
    // Without a display Qt would abort; say what to do instead, before any Qt object.
    if (!window_can_be_shown()) {
        std::fprintf(stderr, "%s\n", no_desktop_message);
        return exit_no_desktop;
    }
    static int argc = 1;
    static char program_name[] = "brimtag";
    static char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(program_version().ProductName));
    QApplication::setWindowIcon(window_icon());
    install_qt_yield_hook();

    Load_Settings();
    frm_Main window;
    window.Show();

    // From here on SIGTERM, SIGHUP and SIGINT close the window as its close button does,
    // so Form_Unload saves the settings (a logout or a kill keeps them).
    close_on_signal closing;
    closing.install([&window] { window.form().Unload(); });

    const int status = QApplication::exec();
    return status == 0 ? exit_done : status;
}

} // namespace brimtag
