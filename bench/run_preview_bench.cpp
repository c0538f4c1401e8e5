// SPDX-License-Identifier: GPL-3.0-or-later
// Times the whole-run preview of the window: the real frm_Main on the current Qt platform,
// every file of the source folder selected, File -> Preview copy triggered, until its
// dialog is up and painted. Also times the preview's own work (preview_run) alone.
// Usage: run_preview_bench <program folder> <source folder> <target folder> [rounds]
// The program folder gets a settings file naming the two folders; HOME and the XDG folders
// should point somewhere disposable (bench/run_preview.sh does that).

#include "engine/run_preview.h"
#include "platform/program_location.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "text/file_helpers.h"
#include "ui/frm_main/frm_main.h"
#include "ui/kit/qt_yield.h"

#include <QApplication>
#include <QListView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point start) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s rounds %zu  min %.1f ms  median %.1f ms  max %.1f ms\n", what, ms.size(),
                ms.front(), ms[ms.size() / 2], ms.back());
}

// One preview from the menu: the milliseconds until its dialog is shown and painted.
double time_menu_preview(brimtag::frm_Main& window) {
    double shown = -1;
    const auto start = clock_type::now();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&shown, start, poll] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            dialog->repaint();
            shown = ms_since(start);
            dialog->close();
        }
    });
    poll->start(0);
    window.mnu_File_Preview->action()->trigger();
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <program folder> <source> <target> [rounds]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const std::string source = argv[2];
    const std::string target = argv[3];
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    std::ofstream(program + "/brimtag.ini")
        << "[BrimTag]\nAddText_Figure=3\nPath_From=" << source << "\nPath_To=" << target << "\n";

    QApplication application(argc, argv);
    brimtag::override_program_location(program, "brimtag");
    brimtag::Init_Tables();
    brimtag::install_qt_yield_hook();
    brimtag::Load_Settings();
    brimtag::frm_Main window;
    window.Show();
    QApplication::processEvents();
    auto* list = static_cast<QListView*>(window.file_From->widget());
    list->selectAll();
    QApplication::processEvents();

    std::vector<std::string> sources;
    for (int index = 0; index < window.file_From->ListCount(); ++index) {
        sources.push_back(brimtag::join_path(source, window.file_From->List(index)));
    }
    std::printf("%zu files selected, target %s\n", sources.size(), target.c_str());

    std::vector<double> work;
    std::vector<double> menu;
    for (int round = 0; round < rounds; ++round) {
        const auto start = clock_type::now();
        const brimtag::run_preview preview = brimtag::preview_run(sources);
        work.push_back(ms_since(start));
        menu.push_back(time_menu_preview(window));
    }
    report("preview_run (the engine's work)", work);
    report("File -> Preview copy, dialog up", menu);
    return 0;
}
