// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QComboBox>
#include <functional>

namespace brimtag {

// An editable combo box: a text line with a drop-down list of items. Adding or clearing
// items never raises Change.
class combo_box : public control {
public:
    // sorted: AddItem puts each item in its place in letter order, small and capital
    // letters alike (the classic sorted list); else at the end.
    combo_box(QWidget* container, const std::string& name, bool sorted);

    std::string Text() const;
    // Raises Change inside the call when the text differs from the present one.
    bool set_Text(const std::string& text);

    bool Sorted() const { return sorted_; }

    // Appends (or inserts in order) an item; the text line keeps its text.
    bool AddItem(const std::string& item);
    // Removes every item and empties the text line, as the classic combo box does; no
    // Change is raised for that. A set_Text that follows raises Change only when its text
    // differs from the text before the Clear, so refilling a box with the text it showed
    // raises nothing.
    bool Clear();
    int ListCount() const;
    std::string List(int index) const;
    // The index the last AddItem gave its item, -1 before any.
    int NewIndex() const { return new_index_; }
    // A number kept with each item (0 until set); out of range reads 0 and is refused.
    int ItemData(int index) const;
    bool set_ItemData(int index, int value);

    std::function<void()> on_change;
    std::function<void()> on_scroll;
    std::function<void(int& key)> on_key_press;
    std::function<void()> on_lost_focus;

private:
    void text_edited_by_user();
    void keep_text(const QString& kept);

    QComboBox* box_;
    bool sorted_;
    int new_index_ = -1;
    // The text the last Change was raised for (or set silently); a change is measured
    // against it so that no event is raised twice or for an unchanged text.
    QString known_text_;
    bool setting_ = false;
};

} // namespace brimtag
