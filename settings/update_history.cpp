// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <exception>

namespace brimtag {
namespace {

// New: not empty and equal to no element; the comparison is exact and case-sensitive.
bool is_new(const text_table& list, const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (int index = list.lower(); index <= list.upper(); ++index) {
        if (list[index] == text) {
            return false;
        }
    }
    return true;
}

// Every element moves one place up and the last one drops out; the text becomes element 0.
void push_front(text_table& list, const std::string& text) {
    for (int index = list.upper(); index > list.lower(); --index) {
        list[index] = list[index - 1];
    }
    list[list.lower()] = text;
}

bool record_and_refill(text_table& list, history_box& box, const std::string& text,
                       const std::string& default_text) {
    if (!list.exists()) {
        return false;
    }
    if (is_new(list, text)) {
        push_front(list, text);
    }
    // Hidden while refilled, so the box never shows a half-filled list.
    if (!box.hide() || !box.clear_items()) {
        return false;
    }
    for (int index = list.lower(); index <= list.upper(); ++index) {
        if (!list[index].empty() && !box.add_item(list[index])) {
            return false;
        }
    }
    if (!box.show()) {
        return false;
    }
    return box.set_text(text.empty() ? default_text : text);
}

} // namespace

void Update_History(text_table& list, history_box& box, const std::string& text,
                    const std::string& default_text) {
    try {
        if (!record_and_refill(list, box, text, default_text)) {
            box.show();
        }
    } catch (const std::exception&) {
        box.show();
    }
}

} // namespace brimtag
