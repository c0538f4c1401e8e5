// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the test program that looks at the window at 200 %: Qt reads the factor
// when the application starts, so it is set before main.

#include <cstdlib>

namespace {

[[maybe_unused]] const int scaled = ::setenv("QT_SCALE_FACTOR", "2", 1);

} // namespace
