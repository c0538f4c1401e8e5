// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_text.h"

namespace brimtag {

std::string about_text(const version_record& record) {
    const std::string line_end = "\r\n";
    // Numbers 1, 2 and 3 give "  Ver.1.2.3". The doubled line_end after the company makes the
    // empty line, and each indent is part of the text.
    return record.ProductName + line_end + "  Ver." + std::to_string(record.Major) + "." +
           std::to_string(record.Minor) + "." + std::to_string(record.Revision) + line_end + "  " +
           record.CompanyName + line_end + line_end + "  " + record.Comments + line_end + "  " +
           record.LegalCopyright + line_end;
}

} // namespace brimtag
