// SPDX-License-Identifier: GPL-3.0-or-later
// How long Cancel takes to leave nothing behind: one large file copied into a target folder
// as the window copies it (a run of one entry, durable unless told otherwise), the cancel
// flag set from another thread once the copy has run for a while, as the window's button
// sets it, and the time from the flag to the moment the run has returned with its partial
// removed (bench/cancel.sh runs it on every target it can make).
//
//   cancel_bench <source file> <empty target folder> <seconds before the cancel> [fast]
//
// The window sees the click at its next yield, which follows the report of a piece: the
// first report after the flag is the moment the window would take the click, so the time
// is printed in two parts, flag to that report ("seen") and that report to the run's end
// ("clean"). The target folder is listed at the end: anything left in it is printed, and
// the program then fails. fast: a run without the flushes (--no-sync).
// Prints one line: seen, clean and total in ms, and the MiB written when the flag was set.

#include "engine/copy_engine.h"
#include "engine/copy_observer.h"
#include "engine/copy_scope.h"
#include "state/mod_brimtag.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>

namespace {

using bench_clock = std::chrono::steady_clock;

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               bench_clock::now().time_since_epoch())
        .count();
}

class piece_clock : public brimtag::copy_observer {
public:
    void bytes_done(const brimtag::copy_progress& progress) override {
        bytes.store(progress.bytes_done);
        const std::int64_t at = now_ns();
        const std::int64_t flag = flag_at.load();
        std::int64_t none = 0;
        if (flag != 0 && at >= flag) {
            seen_at.compare_exchange_strong(none, at);
        }
    }

    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::int64_t> flag_at{0};
    std::atomic<std::int64_t> seen_at{0};
};

// What the folder holds, hidden names too.
std::string listing(const std::string& folder) {
    std::string names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names += (names.empty() ? "" : " ") + name;
            }
        }
        ::closedir(dir);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cancel_bench <source> <empty target folder> <seconds> "
                             "[fast]\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string target = argv[2];
    const double wait_seconds = std::atof(argv[3]);
    const bool fast = argc > 4 && std::string(argv[4]) == "fast";

    brimtag::reset_program_state();
    brimtag::Init_Tables();
    brimtag::va_str_Path_To = target;
    brimtag::va_var_FileList.reset_to_one_empty();
    brimtag::va_var_FileList.append(source);

    piece_clock clock;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::int64_t ended_at = 0;
    std::thread run([&] {
        brimtag::copy_scope_settings settings;
        settings.observer = &clock;
        settings.cancelled = &cancel;
        if (fast) {
            settings.durable = false;
        }
        const brimtag::copy_scope scope(settings);
        brimtag::Copy_FileList();
        ended_at = now_ns();
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(wait_seconds));
    const std::uint64_t written = clock.bytes.load();
    clock.flag_at = now_ns();
    cancel = true;
    run.join();
    const std::int64_t flag = clock.flag_at.load();
    const std::int64_t seen = clock.seen_at.load() != 0 ? clock.seen_at.load() : ended_at;
    const std::string left = listing(target);
    std::printf("seen %.1f ms  clean %.1f ms  total %.1f ms  (%.0f MiB written)%s%s\n",
                static_cast<double>(seen - flag) / 1e6, static_cast<double>(ended_at - seen) / 1e6,
                static_cast<double>(ended_at - flag) / 1e6,
                static_cast<double>(written) / (1 << 20),
                left.empty() ? "" : "  LEFT: ", left.c_str());
    return left.empty() ? 0 : 1;
}
