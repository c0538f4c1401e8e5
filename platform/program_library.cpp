// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_library.h"

#include "platform/program_location.h"

#include <dlfcn.h>
#include <vector>

namespace brimtag {

// Tries the library's possible places in order with dlopen, the program's folder first and the
// build's own place last, and returns the first handle. Each failure overwrites `why`, so it can
// hold text even after a later place succeeded.
void* load_program_library(const program_library_places& places, std::string& why) {
    const std::string folder = program_folder();
    std::vector<std::string> paths{folder + "/" + places.name, folder + "/" + places.from_program};
    if (places.of_the_build != nullptr) {
        paths.emplace_back(places.of_the_build);
    }
    for (const std::string& path : paths) {
        if (void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return loaded;
        }
        if (const char* error = ::dlerror()) {
            why = error;
        }
    }
    return nullptr;
}

} // namespace brimtag
