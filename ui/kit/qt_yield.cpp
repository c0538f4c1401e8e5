// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/qt_yield.h"

#include "platform/yield.h"

#include <QCoreApplication>

namespace brimtag {

// Lets long work hand control to Qt's event queue through a hook, doing nothing while no
// application object exists.
void process_pending_events() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

void install_qt_yield_hook() {
    set_yield_hook(&process_pending_events);
}

} // namespace brimtag
