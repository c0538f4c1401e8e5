// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The control kit: thin adapters over Qt widgets that give the window the members and
// events it relies on. One shape for every control:
//
// - Each control owns (through Qt's parent chain) one QWidget, reachable with widget(),
//   whose objectName is the control's name ("pic_fra_Sub(11)", "cmb_Figure"), so tests can
//   find it. A control is created inside its container: the form's client() or another
//   control's widget().
// - Places and sizes are twips, 1440 per inch at the screen's logical DPI (15 twips a
//   pixel at 96 DPI). Left, Top, Width and Height keep the twips they were given and place
//   the widget at the nearest pixels, so a value read back is the value set. A negative
//   width or height is refused: the setter returns false and the control keeps its value.
// - Properties are member functions named as the window knows them: Text() reads,
//   set_Text() writes. Setters return bool: false means the value was refused and nothing
//   changed.
// - Events are std::function members (on_click, on_change, on_path_change, on_key_press,
//   on_lost_focus, on_scroll, on_mouse_down/move/up, on_timer, ...). An empty function is
//   no handler. Setting Value, Text, Drive or Path from code raises the event inside the
//   setter, before it returns, and only when the value changes; a user's change raises
//   the same event.
// - Key presses give the character code by reference (8 backspace, 13 Enter, 27 Escape,
//   else the Unicode code point typed); a handler that sets it to 0 refuses the key, one
//   that sets another code types that character instead.
// - Mouse events give the button (1 left, 2 right, 4 middle), the shift state (1 Shift,
//   2 Ctrl, 4 Alt) and x, y in the control's own client area, in twips, as doubles.
// - Control arrays are plain indexed members of the window; handlers bind the index.
// - Colours are the system colours by role (system_colour.h); texts are UTF-8 std::string,
//   and file names keep their raw bytes.

#include "ui/kit/check_box.h"
#include "ui/kit/combo_box.h"
#include "ui/kit/command_button.h"
#include "ui/kit/control.h"
#include "ui/kit/drag_data.h"
#include "ui/kit/drive_list.h"
#include "ui/kit/file_list.h"
#include "ui/kit/folder_list.h"
#include "ui/kit/fonts.h"
#include "ui/kit/form_window.h"
#include "ui/kit/label.h"
#include "ui/kit/menu_item.h"
#include "ui/kit/option_button.h"
#include "ui/kit/picture_box.h"
#include "ui/kit/qt_yield.h"
#include "ui/kit/system_colour.h"
#include "ui/kit/text_box.h"
#include "ui/kit/timer.h"
#include "ui/kit/twips.h"
