// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/version_record.h"

#include "text/licence_notice.h"

namespace brimtag {

const version_record& program_version() {
    static const version_record record{
        "BrimTag",
        BRIMTAG_VERSION_MAJOR,
        BRIMTAG_VERSION_MINOR,
        BRIMTAG_VERSION_PATCH,
        "The BrimTag developers",
        "Copies files under new names, never replacing anything.",
        // The about box puts two blanks before the field; so before each line of it.
        licence_notice("\r\n  "),
    };
    return record;
}

} // namespace brimtag
