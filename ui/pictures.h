// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace brimtag {

// The window's icon: a luggage tag on a sheet of paper.
QIcon window_icon();

// The copy button's picture: a sheet going from the left pane to the right one.
QIcon copy_button_picture();

} // namespace brimtag
