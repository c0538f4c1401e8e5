// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/count_text.h"

#include <QLocale>

namespace brimtag {

std::string count_text(long long count) {
    // A default-constructed QLocale follows QLocale::setDefault, or else the system's locale.
    return QLocale().toString(count).toStdString();
}

} // namespace brimtag
