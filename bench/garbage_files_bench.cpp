// SPDX-License-Identifier: GPL-3.0-or-later
// Times Load_Settings and Load_Labels on settings and caption files that are garbage or
// far too big: 10 MB of random bytes, 20,000 sections, lines of megabytes.
//   garbage_files_bench <folder>

#include "platform/program_location.h"
#include "settings/caption_file.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

// Writes each kind of content to both ini files in the given folder, then times one load of each
// and prints the seconds. The loaders take no path, so the folder is set first through
// override_program_location. Captions are accepted and dropped, so no window is needed.
class ignored_captions : public brimtag::caption_controls {
public:
    bool set_caption(const std::string&, const std::string&) override { return true; }
};

std::string random_bytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, which keeps timings comparable.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

std::string sections(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "[Section" + std::to_string(i) + "]\nkey=value\n0=history\n";
    }
    // With a count of 20000, this section follows 60,000 lines.
    return text + "[BrimTag]\nAddText_Figure=5\n";
}

std::string long_lines() {
    // The value is 5,242,880 characters long; the last line is 3,145,728 opening brackets with no
    // closing one and no line end.
    return "[BrimTag]\nPath_To=" + std::string(5 << 20, 'p') + "\n" + std::string(3 << 20, '[');
}

// A plain function pointer accepts only lambdas without captures, so the caption sink is built
// inside its lambda and counts in the time.
double seconds_of(void (*load)()) {
    const auto start = std::chrono::steady_clock::now();
    load();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: garbage_files_bench <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    brimtag::override_program_location(folder, "brimtag");
    const struct {
        const char* name;
        std::string content;
    } kinds[] = {
        {"10 MB of random bytes", random_bytes(10 << 20)},
        {"20,000 sections", sections(20000)},
        {"lines of 5 MB and 3 MB", long_lines()},
    };
    for (const auto& kind : kinds) {
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the loads.
        std::ofstream(folder + "/brimtag.ini", std::ios::binary) << kind.content;
        std::ofstream(folder + "/Label.ini", std::ios::binary) << kind.content;
        // Runs before either clock starts, so its cost is in neither figure.
        brimtag::Init_Tables();
        const double settings = seconds_of([] { brimtag::Load_Settings(); });
        const double labels = seconds_of([] {
            ignored_captions captions;
            brimtag::Load_Labels(captions);
        });
        std::printf("%-24s Load_Settings %.3f s, Load_Labels %.3f s\n", kind.name, settings,
                    labels);
    }
    return 0;
}
