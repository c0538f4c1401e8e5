// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_library.h"

#include "platform/desktop_session.h"
#include "platform/program_library.h"
#include "platform/program_location.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

#ifndef BRIMTAG_WINDOW_LIBRARY_OF_THE_BUILD
#define BRIMTAG_WINDOW_LIBRARY_OF_THE_BUILD nullptr
#endif

namespace brimtag {
namespace {

// The library, loaded once and kept to the end of the process; null when it cannot be.
void* window_library() {
    // The initializer runs on the first call only, so a failed load is remembered too: the message
    // appears once, and later calls get the stored null without another try.
    static void* const handle = [] {
        std::string why;
        if (void* loaded = load_program_library({BRIMTAG_WINDOW_LIBRARY_NAME,
                                                 BRIMTAG_WINDOW_LIBRARY_FROM_PROGRAM,
                                                 BRIMTAG_WINDOW_LIBRARY_OF_THE_BUILD},
                                                why)) {
            return loaded;
        }
        std::fprintf(stderr, "%s: the window's library cannot be loaded: %s\n",
                     executable_base_name().c_str(), why.c_str());
        return static_cast<void*>(nullptr);
    }();
    return handle;
}

// Function is a plain function type such as int(). It must match the extern "C" definition in
// app/window_entry.cpp, since dlsym returns an untyped address and nothing checks the cast. Null
// stands for an unloaded library and for a missing symbol alike.
template <typename Function> Function* entry(const char* name) {
    void* library = window_library();
    return library == nullptr ? nullptr : reinterpret_cast<Function*>(::dlsym(library, name));
}

} // namespace

std::optional<int> run_window_from_library() {
    if (auto* run = entry<int()>("brimtag_window_run")) {
        return run();
    }
    return std::nullopt;
}

void show_batch_result_from_library(const batch_result& result) {
    // The session is tested before entry() is called, because entry() loads the library; a batch
    // without a desktop goes straight to print_batch_result.
    if (has_desktop_session()) {
        if (auto* show = entry<void(const batch_result*)>("brimtag_window_show_result")) {
            show(&result);
            return;
        }
    }
    print_batch_result(result);
}

} // namespace brimtag
