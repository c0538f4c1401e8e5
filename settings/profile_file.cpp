// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_file.h"

#include "settings/profile_store.h"
#include "text/utf8.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brimtag {
namespace {

// The length of the longest start of the text that fits in limit bytes and ends between
// two characters: a cut never leaves half a character behind.
std::size_t whole_characters_within(std::string_view text, std::size_t limit) {
    // With a limit of 2, "a" followed by a two-byte character is cut to "a", because the second
    // character would end at 3. Each step must be at least 1 or the loop would not end.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + utf8_sequence_length(text, at);
        if (next > limit) {
            break;
        }
        at = next;
    }
    return at;
}

std::optional<profile_document> readable_document(const std::string& path) {
    loaded_profile loaded = load_profile(path);
    // Every status but read, unreadable included, gives no document, so the callers carry on
    // without stored values.
    if (loaded.status != profile_read_status::read) {
        return std::nullopt;
    }
    return std::move(loaded.document);
}

} // namespace

std::size_t get_private_profile_string(std::string_view section, std::string_view key,
                                       std::string_view default_text, std::span<char> buffer,
                                       const std::string& path) {
    // Loads the file anew for this one value; a profile_reader kept by the caller loads it once
    // for many reads.
    return profile_reader(path).read(section, key, default_text, buffer);
}

profile_reader::profile_reader(const std::string& path) {
    if (std::optional<profile_document> document = readable_document(path)) {
        document_ = std::move(*document);
    }
}

std::size_t profile_reader::read(std::string_view section, std::string_view key,
                                 std::string_view default_text, std::span<char> buffer) const {
    // An empty buffer has no room for the NUL, and size() - 1 below would wrap around.
    if (buffer.empty()) {
        return 0;
    }
    const std::optional<std::string> value = document_.value(section, key);
    // text may view into value, so value has to stay alive until the copy. A value that is present
    // but empty yields the empty text, not the default.
    const std::string_view text = value ? std::string_view(*value) : default_text;
    const std::size_t length = whole_characters_within(text, buffer.size() - 1);
    std::copy_n(text.data(), length, buffer.data());
    buffer[length] = '\0';
    return length;
}

std::size_t get_private_profile_section(std::string_view section, std::span<char> buffer,
                                        const std::string& path) {
    if (buffer.empty()) {
        return 0;
    }
    std::vector<std::string> lines;
    if (const std::optional<profile_document> document = readable_document(path)) {
        lines = document->section_lines(section);
    }

    // Each line takes its bytes and a NUL: "A=1" and "B=22" need 4 + 5 + 1 = 10, and the result is
    // 9, without the final NUL.
    std::size_t needed = 1; // the final NUL
    for (const std::string& line : lines) {
        needed += line.size() + 1;
    }
    std::fill(buffer.begin(), buffer.end(), '\0');
    if (needed <= buffer.size()) {
        std::size_t at = 0;
        for (const std::string& line : lines) {
            std::copy(line.begin(), line.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
            at += line.size() + 1; // the NUL after it is already there
        }
        return at;
    }

    // Cut: the lines fill the buffer up to its last two bytes, which stay NUL.
    if (buffer.size() < 2) {
        return 0;
    }
    // With 8 bytes room is 6: "A=1" and its NUL take 4, and "B=22" is cut to "B=" in the remaining
    // 2.
    const std::size_t room = buffer.size() - 2;
    std::size_t at = 0;
    for (const std::string& line : lines) {
        if (line.size() + 1 <= room - at) {
            std::copy(line.begin(), line.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
            at += line.size() + 1;
            continue;
        }
        const std::size_t part = whole_characters_within(line, room - at);
        std::copy_n(line.data(), part, buffer.data() + at);
        break;
    }
    // Reports the full room even when a character that did not fit left the last bytes NUL.
    return room;
}

bool write_private_profile_string(std::string_view section, std::string_view key,
                                  std::string_view value, const std::string& path) {
    profile_writer writer(path);
    // When write refuses, finish is skipped and store_profile is not reached.
    return writer.write(section, key, value) && writer.finish();
}

profile_writer::profile_writer(std::string path) : path_(std::move(path)) {
    // Reads path_, because path has already been moved from.
    loaded_profile loaded = load_profile(path_);
    // A file that is there but cannot be read is never replaced: its content would be lost.
    usable_ = loaded.status != profile_read_status::unreadable;
    document_ = std::move(loaded.document);
}

bool profile_writer::write(std::string_view section, std::string_view key, std::string_view value) {
    // Changes the document in memory only; finish stores it.
    return usable_ && document_.set_value(section, key, value);
}

bool profile_writer::finish() {
    if (!usable_) {
        return false;
    }
    // With nothing changed the file is not rewritten and the call succeeds.
    return !document_.modified() || store_profile(path_, document_);
}

} // namespace brimtag
