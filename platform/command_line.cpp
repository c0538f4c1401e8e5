// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

namespace brimtag {
namespace {

// Holds the process's one set of arguments, seen through a span that borrows either the caller's
// array or the texts kept here. Each setter replaces the set without a lock, and spans given out
// earlier from kept texts are then no longer valid.
struct stored_arguments {
    std::vector<std::string> texts;    // when set from texts: the arguments themselves
    std::vector<const char*> pointers; // and where each begins
    std::span<const char* const> arguments;
};

stored_arguments& stored() {
    static stored_arguments arguments;
    return arguments;
}

} // namespace

void set_command_line_arguments(int count, const char* const* arguments) {
    stored_arguments& s = stored();
    s.texts.clear();
    s.pointers.clear();
    // A count of zero or less gives an empty span.
    s.arguments = {arguments, count > 0 ? static_cast<std::size_t>(count) : 0};
}

void set_command_line_arguments(std::vector<std::string> arguments) {
    stored_arguments& s = stored();
    s.texts = std::move(arguments);
    s.pointers.clear();
    // Pointers are taken after the move, since a short string may hold its characters inside
    // itself, and the span after the last push_back, which may move the array.
    for (const std::string& text : s.texts) {
        s.pointers.push_back(text.c_str());
    }
    s.arguments = s.pointers;
}

std::span<const char* const> command_line_arguments() {
    return stored().arguments;
}

std::string command_line_text() {
    std::string text;
    const std::span<const char* const> arguments = command_line_arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Nothing is quoted: "a b" and "c" give the same text as "a", "b" and "c".
        if (i > 0) {
            text += ' ';
        }
        text += arguments[i];
    }
    return text;
}

} // namespace brimtag
