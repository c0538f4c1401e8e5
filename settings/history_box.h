// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The face of a combo box that the history lists need: the window's combo boxes
// implement it (ui/kit), so this layer never sees a widget. Each operation returns false
// when the box refused it, which ends Update_History as a failure.
class history_box {
public:
    virtual ~history_box() = default;
    virtual bool hide() = 0;
    virtual bool show() = 0;
    virtual bool clear_items() = 0;
    virtual bool add_item(const std::string& text) = 0;
    // Sets the box's text; the box raises its change event when the text changes.
    virtual bool set_text(const std::string& text) = 0;
};

} // namespace brimtag
