// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A batch run says once, on standard error, when a target folder's file system makes its
// copies take the weakest way (engine/copy_way.h): there a kill -9 or a power cut during
// a copy leaves a partial file under its composed name.

#include "engine/copy_observer.h"

#include <string>

namespace brimtag {

// The line, with its line end, for copies into that folder.
std::string weakest_way_line(const std::string& folder);

// The line, with its line end, for a folder that took no ACL for a copy whose source has
// one.
std::string acl_refused_line(const std::string& folder);

class weakest_way_notice final : public copy_observer {
public:
    void way_chosen(const std::string& folder, copy_way way) override;
    // Once too: a target folder that keeps no ACLs, where copies of files with one were
    // narrowed to their owning group's rights (engine/copy_permissions.h).
    void acl_refused(const std::string& folder) override;

private:
    bool told_ = false;
    bool acl_told_ = false;
};

} // namespace brimtag
