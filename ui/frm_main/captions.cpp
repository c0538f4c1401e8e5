// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/captions.h"

#include "ui/frm_main/frm_main.h"

namespace brimtag {

// Ties each caption key to a control of the form, so that set_caption can go from key to control;
// the map holds plain pointers, so the controls must be composed before this runs and outlive it.
window_captions::window_captions(frm_Main& form)
    : controls_{
          {"Copy", &form.opt_CopyMove(0)},
          {"Move", &form.opt_CopyMove(1)},
          {"Figure", &form.Label1(0)},
          {"Number", &form.opt_AddStrings(0)},
          {"A", &form.opt_AddStrings(1)},
          {"a", &form.opt_AddStrings(2)},
          {"DateTime", &form.opt_AddStrings(3)},
          {"Front_Text", &form.Label1(1)},
          {"Rear_Text", &form.Label1(2)},
          {"Normal", form.chk_From_Normal.get()},
          {"ReadOnly", form.chk_From_ReadOnly.get()},
          {"Archive", form.chk_From_Archive.get()},
          {"System", form.chk_From_System.get()},
          {"Hidden", form.chk_From_Hidden.get()},
      } {}

// Keys match by exact case: "A" and "a" reach different option buttons. An unknown key changes
// nothing and gives false.
bool window_captions::set_caption(const std::string& key, const std::string& caption) {
    const auto found = controls_.find(key);
    return found != controls_.end() && found->second->set_Caption(caption);
}

} // namespace brimtag
