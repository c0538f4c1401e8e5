// SPDX-License-Identifier: GPL-3.0-or-later
// Any caption file: Load_Labels ends, sets only the fourteen captions, and no caption
// holds an "=" or a NUL (each is one field of a line of the section).

#include "fuzz/fuzz_input.h"
#include "platform/program_location.h"
#include "settings/caption_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

using brimtag::fuzz::check;

namespace {

std::string folder;

class recorded_captions : public brimtag::caption_controls {
public:
    bool set_caption(const std::string& key, const std::string& caption) override {
        static constexpr std::array<std::string_view, 14> keys = {
            "Copy",       "Move",      "Figure", "Number",   "A",       "a",      "DateTime",
            "Front_Text", "Rear_Text", "Normal", "ReadOnly", "Archive", "System", "Hidden",
        };
        check(std::find(keys.begin(), keys.end(), key) != keys.end(), "only caption keys");
        check(caption.find('=') == std::string::npos, "a caption holds no \"=\"");
        check(caption.find('\0') == std::string::npos, "a caption holds no NUL");
        ++calls;
        return true;
    }
    int calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = brimtag::fuzz::make_folder("labels");
    brimtag::override_program_location(folder, "brimtag");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(folder + "/Label.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    recorded_captions captions;
    brimtag::Load_Labels(captions);
    // Each caption comes from a line of at least "k=" within the 2047-byte section.
    check(captions.calls <= 1024, "no more captions than lines fit the section");
    return 0;
}
