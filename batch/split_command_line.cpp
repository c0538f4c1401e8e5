// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/split_command_line.h"

#include "platform/yield.h"

#include <new>

namespace brimtag {
namespace {

std::vector<std::string> split_at_unquoted_spaces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string current;
    bool quoting = false;
    for (const char c : text) {
        if (c == '"') {
            quoting = !quoting;
        } else if (c == ' ' && !quoting) {
            // Runs of spaces give empty pieces here; they are dropped below.
            pieces.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
        yield();
    }
    // An unclosed quote simply runs to the end of the text.
    pieces.push_back(std::move(current));
    return pieces;
}

std::vector<std::string> non_empty_pieces(std::vector<std::string> pieces) {
    std::vector<std::string> arguments;
    for (std::string& piece : pieces) {
        if (!piece.empty()) {
            arguments.push_back(std::move(piece));
        }
        yield();
    }
    if (arguments.empty()) {
        arguments.emplace_back();
    }
    return arguments;
}

} // namespace

std::optional<std::vector<std::string>> Split_CommandLine(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // Running out of memory is the one failure this can meet; it answers "no list".
    try {
        return non_empty_pieces(split_at_unquoted_spaces(text));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace brimtag
