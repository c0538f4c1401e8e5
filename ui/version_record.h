// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The program's version record: the fields the window's caption and the about box show.
struct version_record {
    std::string ProductName;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    std::string CompanyName;
    std::string Comments;
    std::string LegalCopyright;
};

// This build's record; the numbers are the project's version.
const version_record& program_version();

} // namespace brimtag
