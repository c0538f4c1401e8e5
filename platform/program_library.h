// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A library of the program's own that it loads only when it needs what the library holds
// (the window's, the photo reader's): whose loading alone would otherwise cost every start,
// a one-file batch's and --version's too.

#include <string>

namespace brimtag {

// The places a library of the program's own may be, as the build names them: its file
// name (beside the program: a build, a portable copy), its path from the program's folder
// where an installation keeps it, and, for a program of a build copied elsewhere by the
// tests, where that build made it (null outside a test build).
struct program_library_places {
    const char* name;
    const char* from_program;
    const char* of_the_build;
};

// The library from the first of its places that loads, symbols bound at once and kept to
// itself; null when none does, and then `why` holds the loader's last answer.
void* load_program_library(const program_library_places& places, std::string& why);

} // namespace brimtag
