#include "ui/version_record.h"

namespace brimtag {

const version_record& program_version() {
    static const version_record record{
        "BrimTag",
        BRIMTAG_VERSION_MAJOR,
        BRIMTAG_VERSION_MINOR,
        BRIMTAG_VERSION_PATCH,
        "The BrimTag developers",
        "Copies files under new names, never replacing anything.",
        "Copyright (C) the BrimTag developers",
    };
    return record;
}

} // namespace brimtag
