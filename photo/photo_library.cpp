// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/photo_library.h"

#include "photo/photo_entry.h"
#include "platform/program_library.h"
#include "platform/program_location.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

#ifndef BRIMTAG_PHOTO_LIBRARY_OF_THE_BUILD
// Unless the build defines it, the last of the three places given to the loader is null.
#define BRIMTAG_PHOTO_LIBRARY_OF_THE_BUILD nullptr
#endif

namespace brimtag {
namespace {

// The library's entry, looked up once and kept to the end of the process; null when the
// library cannot be loaded.
photo_capture_time_entry* capture_time_entry() {
    // A static's initialiser runs once, with other threads waiting for it. A failure is kept like
    // a success: no second attempt and no second message.
    static photo_capture_time_entry* const entry = [] {
        std::string why;
        void* library =
            load_program_library({BRIMTAG_PHOTO_LIBRARY_NAME, BRIMTAG_PHOTO_LIBRARY_FROM_PROGRAM,
                                  BRIMTAG_PHOTO_LIBRARY_OF_THE_BUILD},
                                 why);
        // The library is never closed here, so the address stays good for later calls.
        void* found = library == nullptr ? nullptr : ::dlsym(library, photo_capture_time_name);
        if (found == nullptr) {
            // Without a library, `why` is left to load_program_library; only a library lacking the
            // entry needs its own reason.
            if (library != nullptr) {
                why = "it holds no " + std::string(photo_capture_time_name);
            }
            std::fprintf(stderr,
                         "%s: the photo library cannot be loaded: %s; photos are named as "
                         "files without a capture date\n",
                         executable_base_name().c_str(), why.c_str());
        }
        // dlsym knows no types: that this one fits rests on both sides using photo_entry.h.
        return reinterpret_cast<photo_capture_time_entry*>(found);
    }();
    return entry;
}

} // namespace

std::optional<local_date_time> read_capture_time_from_library(int fd) {
    photo_capture_time_entry* const entry = capture_time_entry();
    local_date_time taken{};
    // The null test comes first, so a missing library and a photo without a time end alike.
    if (entry == nullptr || !entry(fd, &taken)) {
        return std::nullopt;
    }
    return taken;
}

} // namespace brimtag
