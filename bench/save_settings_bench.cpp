// SPDX-License-Identifier: GPL-3.0-or-later
// Times Save_Settings (all 184 values, one file replacement with fsync) and Load_Settings
// on a real folder. Usage: save_settings_bench <folder> [rounds]
#include "platform/program_location.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "state/mod_brimtag.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fills a settings state with long sample values, then times repeated saves and loads of it in the
// given folder. The tables and paths are set before the first timed save, so each save writes a
// filled state. The save pass runs before the load pass, so the loads read back what the last save
// left. Both passes go through time_rounds, whose sorted durations report turns into one line of
// figures.
void fill(brimtag::text_table& list, const std::string& stem) {
    for (int i = list.lower(); i <= list.upper(); ++i) {
        list[i] = stem + std::to_string(i) + " with some ordinary length";
    }
}

// Calls work once per round with the round number, counted from 0, and times each call on its own.
// The result is in ascending order, not in the order of the runs.
template <typename Work> std::vector<double> time_rounds(int rounds, Work work) {
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work(round);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// Relies on ms being sorted: the ends are the minimum and maximum. With 50 rounds the median is
// element 25, the upper of the two middle ones.
void report(const char* what, const std::vector<double>& ms) {
    std::printf("%-14s rounds %zu  min %.2f ms  median %.2f ms  max %.2f ms\n", what, ms.size(),
                ms.front(), ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
    using namespace brimtag;
    override_program_location(argv[1], "brimtag-bench");
    Init_Tables();
    va_num_AddText_Figure = 4;
    va_str_Path_From = "/home/user/Pictures/holidays 2024/originals";
    va_str_Path_To = "/media/user/backup/Pictures/holidays 2024";
    fill(va_var_DateTimeFormat, "_yymmdd_hhnnss_ ");
    fill(va_var_AddText_Front, "front ");
    fill(va_var_AddText_Rear, "rear ");
    fill(va_var_FilePattern_From, "*.jpg;*.png ");
    fill(va_var_FilePattern_To, "*.* ");

    // Every round changes a value, so every save really replaces the file.
    report("Save_Settings", time_rounds(rounds, [](int round) {
               va_var_AddText_Front[0] = "front text of round " + std::to_string(round);
               Save_Settings();
           }));
    report("Load_Settings", time_rounds(rounds, [](int) { Load_Settings(); }));
    std::printf("settings file: %s\n", settings_file_path().c_str());
    return 0;
}
