// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_location.h"

#include <climits>
#include <unistd.h>

namespace brimtag {
namespace {
// Derives the program's folder and base name from the /proc/self/exe link, afresh on each call,
// unless an override is set. The overrides live in function-local statics, shared without a lock
// between the two readers and override_program_location; an empty one means that the real location
// is used.
std::string& folder_override() {
    static std::string folder;
    return folder;
}

std::string& base_name_override() {
    static std::string base_name;
    return base_name;
}

std::string executable_path() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) {
        return {};
    }
    // readlink writes no terminator, so the returned length alone marks where the path ends.
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}
} // namespace

std::string program_folder() {
    if (!folder_override().empty()) {
        return folder_override();
    }
    const std::string path = executable_path();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // For "/tool" the slash is at index 0 and the folder must be "/", not an empty text.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string executable_base_name() {
    if (!base_name_override().empty()) {
        return base_name_override();
    }
    const std::string path = executable_path();
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.c" becomes "a.b", while ".tool" stays whole because
    // cutting at index 0 would leave no name.
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

void override_program_location(std::string folder, std::string base_name) {
    folder_override() = std::move(folder);
    base_name_override() = std::move(base_name);
}

} // namespace brimtag
