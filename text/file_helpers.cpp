// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/file_helpers.h"

#include "platform/path_separator.h"
#include "platform/yield.h"
#include "text/utf8.h"

#include <vector>

namespace brimtag {
namespace {

// The text after the last occurrence of the mark, or the whole text when it has none.
// The search steps from one mark to the next, yielding at each step.
std::string after_last(std::string_view text, char mark) {
    std::size_t at = text.find(mark);
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    for (std::size_t next = text.find(mark, at + 1); next != std::string_view::npos;
         next = text.find(mark, at + 1)) {
        at = next;
        yield();
    }
    return std::string(text.substr(at + 1));
}

// Byte offset of each character of the text, with the text's size last.
std::vector<std::size_t> character_offsets(std::string_view text) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < text.size(); at += utf8_sequence_length(text, at)) {
        offsets.push_back(at);
    }
    offsets.push_back(text.size());
    return offsets;
}

} // namespace

std::string File_NameOnly(std::string_view path) {
    if (path.find(path_separator) == std::string_view::npos) {
        return std::string(path);
    }
    return after_last(path, path_separator);
}

std::string File_Extension(std::string_view name) {
    if (name.find('.') == std::string_view::npos) {
        return {};
    }
    return after_last(name, '.');
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != path_separator) {
        path += path_separator;
    }
    path += name;
    return path;
}

std::string File_ParentPath(std::string_view path) {
    // Positions count characters from 1; offsets[k] is where character k + 1 starts.
    const std::vector<std::size_t> offsets = character_offsets(path);
    const int length = static_cast<int>(offsets.size()) - 1;
    for (int step = 1; step <= 260; ++step) {
        const int start = length - step;
        if (start < 1) {
            return {};
        }
        const std::size_t found = path.find(path_separator, offsets[start - 1]);
        if (found != std::string_view::npos) {
            return std::string(path.substr(0, found + 1));
        }
    }
    return {};
}

} // namespace brimtag
