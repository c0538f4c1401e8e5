// SPDX-License-Identifier: GPL-3.0-or-later
// The naming options panel: the counter width, the kind of inserted text, the date format
// with its live preview, the front and rear texts, and the copy mode. The handlers write
// the user's choices into the program state as they are made; the copy engine reads only
// that state. The stamp that names receive is the preview's text as last copied into the
// state, never a fresh reading of the clock.

#include "ui/frm_main/frm_main.h"

#include "engine/copy_engine.h"
#include "platform/clock.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "ui/combo_history.h"
#include "ui/figure_text.h"
#include "ui/handler_guard.h"

#include <string_view>

namespace brimtag {

namespace {

constexpr const char* figure_characters = "0123456789";

bool always_passes(int key) {
    return key == key_backspace || key == '.';
}

// Whether a key code is one of the characters of the text (codes above the ASCII range
// never are: the texts hold ASCII only).
bool occurs_in(int key, std::string_view characters) {
    return key > 0 && key < 128 &&
           characters.find(static_cast<char>(key)) != std::string_view::npos;
}

// Letters, signs, blanks and control characters cannot be typed into the figure box.
void filter_figure_key(int& key) {
    try {
        if (!always_passes(key) && !occurs_in(key, figure_characters)) {
            key = 0;
        }
    } catch (...) {
        key = 0;
    }
}

// The nine characters that no file name may hold cannot be typed into a text that goes
// into names (nor into the date format).
void filter_name_key(int& key) {
    try {
        if (!always_passes(key) && occurs_in(key, va_str_BadChars)) {
            key = 0;
        }
    } catch (...) {
        key = 0;
    }
}

} // namespace

void frm_Main::cmb_Figure_Change() {
    run_guarded([this] {
        if (const auto figure = figure_from_text(cmb_Figure->Text())) {
            va_num_AddText_Figure = *figure;
        }
        return true;
    });
}

void frm_Main::cmb_Figure_Scroll() {
    cmb_Figure_Change();
}

void frm_Main::cmb_Figure_LostFocus() {
    cmb_Figure_Change();
}

void frm_Main::cmb_Figure_KeyPress(int& KeyAscii) {
    filter_figure_key(KeyAscii);
}

void frm_Main::cmb_Front_KeyPress(int& KeyAscii) {
    filter_name_key(KeyAscii);
}

void frm_Main::cmb_Rear_KeyPress(int& KeyAscii) {
    filter_name_key(KeyAscii);
}

void frm_Main::cmb_DateFormat_KeyPress(int& KeyAscii) {
    filter_name_key(KeyAscii);
}

void frm_Main::chk_Use_Front_Click() {
    run_guarded([this] {
        va_bln_Use_Front = chk_Use_Front->Value() == 1;
        return cmb_Front->set_Enabled(va_bln_Use_Front);
    });
}

void frm_Main::chk_Use_Rear_Click() {
    run_guarded([this] {
        va_bln_Use_Rear = chk_Use_Rear->Value() == 1;
        return cmb_Rear->set_Enabled(va_bln_Use_Rear);
    });
}

void frm_Main::cmb_Front_LostFocus() {
    run_guarded([this] {
        Update_History(va_var_AddText_Front, *cmb_Front, cmb_Front->Text(), "[");
        return true;
    });
}

void frm_Main::cmb_Rear_LostFocus() {
    run_guarded([this] {
        Update_History(va_var_AddText_Rear, *cmb_Rear, cmb_Rear->Text(), "]");
        return true;
    });
}

// An empty format puts the default back, which raises cmb_DateFormat_Change and so
// refreshes the preview.
void frm_Main::cmb_DateFormat_LostFocus() {
    run_guarded([this] {
        Update_History(va_var_DateTimeFormat, *cmb_DateFormat, cmb_DateFormat->Text(),
                       "_yymmdd_hhnnss_");
        return true;
    });
}

void frm_Main::opt_AddStrings_Click(int Index) {
    run_guarded([this, Index] {
        // The option buttons are numbered as the kinds of inserted text.
        va_num_AddText_Type = static_cast<add_text_type>(Index);
        va_str_DateTimeFormat = cmb_DateFormat->Text();
        va_str_DateTimeStrings = txt_DateTimeStrings->Text();
        const bool stamp = va_num_AddText_Type == add_text_type::date_time;
        return cmb_DateFormat->set_Enabled(stamp) && txt_DateTimeStrings->set_Enabled(stamp) &&
               timer_DateTime_String->set_Enabled(stamp) && pic_fra_StampSource->set_Enabled(stamp);
    });
}

void frm_Main::cmb_DateFormat_Change() {
    refresh_date_time_preview();
}

void frm_Main::timer_DateTime_String_Timer() {
    refresh_date_time_preview();
}

// An empty format leaves the preview as it is. Whether or not the preview could be
// computed and shown, the state ends equal to the two boxes' texts.
void frm_Main::refresh_date_time_preview() {
    run_guarded([this] {
        const std::string format = cmb_DateFormat->Text();
        if (!format.empty()) {
            txt_DateTimeStrings->set_Text(Format_DateTime(current_local_date_time(), format));
        }
        return true;
    });
    run_guarded([this] {
        va_str_DateTimeFormat = cmb_DateFormat->Text();
        va_str_DateTimeStrings = txt_DateTimeStrings->Text();
        return true;
    });
}

void frm_Main::opt_CopyMove_Click(int Index) {
    run_guarded([this, Index] {
        va_num_CommandType = Index;
        return true;
    });
}

} // namespace brimtag
