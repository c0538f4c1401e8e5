// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/weakest_way_notice.h"

#include "text/display_text.h"

#include <cstdio>

namespace brimtag {

// Turns two kinds of event from a copy run into lines on standard error, each built by its own
// function and guarded by its own flag. The flags are independent, so one object can print both
// lines, each naming the first folder that caused it; later folders get none.
std::string weakest_way_line(const std::string& folder) {
    return "brimtag: " + quoted_for_display(folder) +
           ": this file system has no unnamed files, no rename without replacing and no hard "
           "links, so each copy is written under its own name; a kill -9 or a power cut "
           "during a copy leaves it partial\n";
}

std::string acl_refused_line(const std::string& folder) {
    return "brimtag: " + quoted_for_display(folder) +
           ": this file system keeps no ACLs, so a copy of a file with one has only its "
           "owning group's rights there\n";
}

void weakest_way_notice::way_chosen(const std::string& folder, copy_way way) {
    // Any other way returns with told_ still false, so a later in_place copy is still reported.
    if (way != copy_way::in_place || told_) {
        return;
    }
    told_ = true;
    const std::string line = weakest_way_line(folder);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void weakest_way_notice::acl_refused(const std::string& folder) {
    if (acl_told_) {
        return;
    }
    // Set before the write, so a failed write is not tried again.
    acl_told_ = true;
    const std::string line = acl_refused_line(folder);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace brimtag
