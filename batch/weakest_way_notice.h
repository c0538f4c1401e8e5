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

class weakest_way_notice final : public copy_observer {
public:
    void way_chosen(const std::string& folder, copy_way way) override;

private:
    bool told_ = false;
};

} // namespace brimtag
