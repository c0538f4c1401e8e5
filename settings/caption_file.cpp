// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/caption_file.h"

#include "platform/program_location.h"
#include "platform/yield.h"
#include "settings/profile_file.h"
#include "settings/settings_location.h"
#include "text/str_helpers.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>
#include <string_view>

namespace brimtag {
namespace {

constexpr std::array<std::string_view, 14> caption_keys = {
    "Copy",       "Move",      "Figure", "Number",   "A",       "a",      "DateTime",
    "Front_Text", "Rear_Text", "Normal", "ReadOnly", "Archive", "System", "Hidden",
};

// Keys are compared exactly: "A" and "a" are two keys, "copy" is none.
bool is_caption_key(const std::string& key) {
    return std::find(caption_keys.begin(), caption_keys.end(), key) != caption_keys.end();
}

void apply_captions(caption_controls& controls) {
    const std::string path = caption_file_path();
    // The section is read into 2048 NUL bytes with the size 2047, so the buffer always ends
    // in a NUL; the whole buffer is then split, the unfilled rest giving empty pieces.
    std::array<char, 2048> buffer{};
    get_private_profile_section(executable_base_name(), std::span<char>(buffer.data(), 2047), path);
    const auto pieces =
        Str_Split(std::string_view(buffer.data(), buffer.size()), std::string_view("\0", 1));
    if (!pieces) {
        return;
    }
    for (const std::string& piece : *pieces) {
        if (!piece.empty()) {
            const std::string key = Str_Field(piece, "=", 0);
            if (is_caption_key(key) && !controls.set_caption(key, Str_Field(piece, "=", 1))) {
                return;
            }
        }
        yield();
    }
}

} // namespace

void Load_Labels(caption_controls& controls) {
    try {
        apply_captions(controls);
    } catch (const std::exception&) {
        // The captions set so far stay; the window goes on being created.
    }
}

} // namespace brimtag
