// SPDX-License-Identifier: GPL-3.0-or-later
// Any command-line text: the split always ends, and every character but the double
// quotes and the spaces outside quotes arrives in exactly one argument, in order.

#include "batch/split_command_line.h"
#include "fuzz/fuzz_input.h"

using brimtag::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto arguments = brimtag::Split_CommandLine(text);
    if (text.empty()) {
        check(!arguments, "an empty text gives no list");
        return 0;
    }
    check(arguments && !arguments->empty(), "a text gives a list of at least one argument");

    std::string kept;
    bool quoting = false;
    for (const char c : text) {
        if (c == '"') {
            quoting = !quoting;
        } else if (c != ' ' || quoting) {
            kept += c;
        }
    }
    std::string joined;
    for (const std::string& argument : *arguments) {
        check(argument.find('"') == std::string::npos, "no argument holds a double quote");
        check(!argument.empty() || arguments->size() == 1, "only a lone argument is empty");
        joined += argument;
    }
    check(joined == kept, "the arguments hold every kept character in order");
    return 0;
}
