// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/copy_failure.h"

#include <string>

namespace brimtag {

// Why a file was not copied, in a few words for the user: "Permission denied", "every
// name from 'a000.txt' to 'a999.txt' is taken", "the front text holds '/'". Ready to be
// shown as it is: the names in it are quoted in the escaped form (text/display_text.h),
// so it must not be escaped again.
std::string failure_reason(const copy_failure& why);

} // namespace brimtag
