// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace brimtag::testing {

// One QApplication for the whole test program, on the platform the environment names
// (offscreen under ctest).
inline QApplication& qt_application() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

} // namespace brimtag::testing
