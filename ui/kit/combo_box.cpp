// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/combo_box.h"

#include "ui/kit/accessible_combo_box.h"
#include "ui/kit/key_filter.h"
#include "ui/kit/whole_rows.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>

namespace brimtag {

combo_box::combo_box(QWidget* container, const std::string& name, bool sorted)
    : box_(new QComboBox(container)), sorted_(sorted) {
    use_named_combo_boxes();
    box_->setEditable(true);
    // Enter must not add the text to the list: only the history refill fills it.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setDuplicatesEnabled(true);
    box_->lineEdit()->setCompleter(nullptr);
    keep_rows_whole(*box_);
    attach(box_, name);
    QObject::connect(box_, &QComboBox::editTextChanged, events(),
                     [this](const QString&) { text_edited_by_user(); });
    QObject::connect(box_->view()->verticalScrollBar(), &QScrollBar::valueChanged, events(),
                     [this](int) {
                         if (on_scroll) {
                             on_scroll();
                         }
                     });
    new key_filter(box_, &on_key_press, &on_lost_focus);
}

std::string combo_box::Text() const {
    return box_->currentText().toStdString();
}

bool combo_box::set_Text(const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    const bool changed = wanted != known_text_;
    if (wanted != box_->currentText()) {
        setting_ = true;
        box_->setEditText(wanted);
        setting_ = false;
    }
    if (!changed) {
        return true;
    }
    known_text_ = wanted;
    if (on_change) {
        on_change();
    }
    return true;
}

// Typing, pasting and picking an item all end here; code that sets the text is guarded.
void combo_box::text_edited_by_user() {
    if (setting_) {
        return;
    }
    const QString now = box_->currentText();
    if (now == known_text_) {
        return;
    }
    known_text_ = now;
    if (on_change) {
        on_change();
    }
}

bool combo_box::AddItem(const std::string& item) {
    const QString text = QString::fromStdString(item);
    int at = box_->count();
    if (sorted_) {
        at = 0;
        while (at < box_->count() &&
               QString::compare(box_->itemText(at), text, Qt::CaseInsensitive) <= 0) {
            ++at;
        }
    }
    // Qt shows the first item of an empty list in the text line, and shows the current
    // item's text again whenever that item's data changes: with no current item the text
    // line keeps what it had.
    const QString kept = box_->currentText();
    setting_ = true;
    box_->insertItem(at, text, 0);
    keep_text(kept);
    setting_ = false;
    new_index_ = at;
    return true;
}

bool combo_box::Clear() {
    setting_ = true;
    box_->clear();
    box_->clearEditText();
    setting_ = false;
    // known_text_ stays: a refill that puts the same text back is no change.
    new_index_ = -1;
    return true;
}

int combo_box::ListCount() const {
    return box_->count();
}

std::string combo_box::List(int index) const {
    if (index < 0 || index >= box_->count()) {
        return {};
    }
    return box_->itemText(index).toStdString();
}

int combo_box::ItemData(int index) const {
    if (index < 0 || index >= box_->count()) {
        return 0;
    }
    return box_->itemData(index).toInt();
}

bool combo_box::set_ItemData(int index, int value) {
    if (index < 0 || index >= box_->count()) {
        return false;
    }
    const QString kept = box_->currentText();
    setting_ = true;
    box_->setItemData(index, value);
    keep_text(kept);
    setting_ = false;
    return true;
}

void combo_box::keep_text(const QString& kept) {
    if (box_->currentIndex() != -1) {
        box_->setCurrentIndex(-1);
    }
    if (box_->currentText() != kept) {
        box_->setEditText(kept);
    }
}

} // namespace brimtag
