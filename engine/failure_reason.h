// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/copy_failure.h"

#include <string>

namespace brimtag {

// Why a file was not copied, in a few words for the user: "Permission denied", "every
// name from a000.txt to a999.txt is taken", "the front text holds '/'". Names are given
// as they are; whoever shows the text escapes it for display.
std::string failure_reason(const copy_failure& why);

} // namespace brimtag
