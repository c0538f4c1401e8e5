// How quickly the window answers its events while it copies: the real frm_Main on the
// platform Qt is given (offscreen without a display) copies every file of its source folder,
// while a timer asks to run every 10 ms; the gaps between the timer's runs are the time an
// event waited. Prints the largest gap, the 99th percentile and the run's length.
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

    std::vector<qint64> gaps;
    QElapsedTimer since_last;
    QTimer ticker;
    ticker.setInterval(10);
    QElapsedTimer run;
    qint64 longest = 0;
    qint64 longest_ended = 0; // when the longest wait ended, from the start of the copy
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gaps.push_back(since_last.restart());
        if (gaps.back() > longest) {
            longest = gaps.back();
            longest_ended = run.elapsed();
        }
    });
    QTimer::singleShot(0, [&] {
        since_last.start();
        ticker.start();
        run.start();
        window.cmd_Copy_Click(); // returns when the run is over; events run in its yields
        ticker.stop();
        application.quit();
    });
    application.exec();
    const qint64 length = run.elapsed();
    std::sort(gaps.begin(), gaps.end());
    const qint64 largest = gaps.empty() ? length : gaps.back();
    const qint64 p99 = gaps.empty() ? length : gaps[gaps.size() * 99 / 100];
    std::printf("%d files copied in %lld ms; events waited at most %lld ms, until %lld ms into "
                "the run (99th percentile %lld ms, %zu timer runs)\n",
                count, static_cast<long long>(length), static_cast<long long>(largest),
                static_cast<long long>(longest_ended), static_cast<long long>(p99), gaps.size());
    return 0;
}
