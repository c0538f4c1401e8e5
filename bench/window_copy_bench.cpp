// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly the window answers its events while it copies: the real frm_Main on the
// platform Qt is given (offscreen without a display) copies every file of its source folder,
// while a timer asks to run every 10 ms; the gaps between the timer's runs are the time an
// event waited. The wait still open when the copy command returns counts too: it covers the
// command's last steps (the error view, the target list read again). Prints the run's
// length, the longest wait with when it began and ended (milliseconds from the command's
// start), the next longest ones, and the 99th percentile.
//
//   window_copy_bench <program folder>   (it holds brimtag.ini naming the two folders)
//
// Run by bench/window.sh; not part of the tests.

#include "platform/program_location.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "ui/frm_main/frm_main.h"
#include "ui/kit/qt_yield.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_copy_bench <program folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    std::setlocale(LC_ALL, "C.UTF-8");
    brimtag::override_program_location(argv[1], "brimtag");
    brimtag::reset_program_state();
    brimtag::Init_Tables();
    brimtag::install_qt_yield_hook();
    brimtag::Load_Settings();
    brimtag::frm_Main window;
    window.Show();

    // The lists read their folders from the event loop once the window shows.
    std::size_t in_folder = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(brimtag::va_str_Path_From)) {
        ++in_folder;
    }
    brimtag::file_list& sources = *window.file_From;
    QElapsedTimer listing;
    listing.start();
    while (static_cast<std::size_t>(sources.ListCount()) < in_folder && listing.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const int count = sources.ListCount();
    // All at once, as Ctrl+A does: one selection change rather than 100,000.
    if (auto* view = qobject_cast<QAbstractItemView*>(sources.widget())) {
        view->selectAll();
    }

    // One wait of the timer: from its previous run (or the command's start) to this one.
    struct wait {
        qint64 began = 0;
        qint64 ended = 0;
        qint64 length() const { return ended - began; }
    };
    std::vector<wait> waits;
    QElapsedTimer run;
    qint64 last_run = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = run.elapsed();
        waits.push_back({last_run, now});
        last_run = now;
    });
    QTimer::singleShot(0, [&] {
        ticker.start();
        run.start();
        window.cmd_Copy_Click(); // returns when the run is over; events run in its yields
        waits.push_back({last_run, run.elapsed()});
        ticker.stop();
        application.quit();
    });
    application.exec();
    const qint64 length = waits.back().ended;
    std::vector<wait> longest = waits;
    std::sort(longest.begin(), longest.end(),
              [](const wait& a, const wait& b) { return a.length() > b.length(); });
    const wait& worst = longest.front();
    const qint64 p99 = longest[longest.size() / 100].length();
    std::printf("%d files copied in %lld ms; events waited at most %lld ms, from %lld to %lld ms "
                "into the run (99th percentile %lld ms, %zu waits)\n",
                count, static_cast<long long>(length), static_cast<long long>(worst.length()),
                static_cast<long long>(worst.began), static_cast<long long>(worst.ended),
                static_cast<long long>(p99), waits.size());
    std::printf("  next longest:");
    for (std::size_t i = 1; i < std::min<std::size_t>(longest.size(), 5); ++i) {
        std::printf(" %lld ms (%lld-%lld)", static_cast<long long>(longest[i].length()),
                    static_cast<long long>(longest[i].began),
                    static_cast<long long>(longest[i].ended));
    }
    std::printf("\n");
    return 0;
}
