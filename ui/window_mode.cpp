#include "ui/window_mode.h"

#include "platform/exit_status.h"
#include "settings/settings_file.h"
#include "ui/close_on_signal.h"
#include "ui/desktop_session.h"
#include "ui/frm_main.h"
#include "ui/pictures.h"
#include "ui/version_record.h"

#include <QApplication>
#include <cstdio>

namespace brimtag {

int run_window_mode() {
    // Without a display Qt would abort; say what to do instead, before any Qt object.
    if (!desktop_session_available()) {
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
