// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's combo boxes as the boxes the history lists refill: the settings layer
// sees only its history_box interface, the kit knows nothing of settings.

#include "settings/history_box.h"
#include "settings/settings_file.h"
#include "ui/kit/combo_box.h"

namespace brimtag {

class combo_history final : public history_box {
public:
    explicit combo_history(combo_box& box) : box_(box) {}

    bool hide() override { return box_.set_Visible(false); }
    bool show() override { return box_.set_Visible(true); }
    bool clear_items() override { return box_.Clear(); }
    bool add_item(const std::string& text) override { return box_.AddItem(text); }
    bool set_text(const std::string& text) override { return box_.set_Text(text); }

private:
    combo_box& box_;
};

// Update_History on one of the window's combo boxes.
inline void Update_History(text_table& list, combo_box& box, const std::string& text,
                           const std::string& default_text) {
    combo_history history(box);
    Update_History(list, static_cast<history_box&>(history), text, default_text);
}

} // namespace brimtag
