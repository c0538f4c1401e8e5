// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/menu_item.h"

namespace brimtag {

namespace {

// Wraps a QAction as a menu entry: one constructor puts a menu on the menu bar, the other adds an
// entry or a separator under an existing item, turning that item into a submenu when it has no
// menu yet. Captions, state and shortcuts are read from and written to the action itself, and its
// triggered signal is passed on to on_click.
constexpr const char* separator_caption = "-";

} // namespace

// The action is the menu's own, so caption and state changes act on the title in the bar. on_click
// is not connected here.
menu_item::menu_item(QMenuBar* bar, const std::string& name, const std::string& caption) {
    menu_ = bar->addMenu(QString::fromStdString(caption));
    menu_->setObjectName(QString::fromStdString(name));
    action_ = menu_->menuAction();
    action_->setObjectName(QString::fromStdString(name));
}

menu_item::menu_item(menu_item& parent, const std::string& name, const std::string& caption) {
    QMenu* into = parent.menu_;
    if (into == nullptr) {
        // An item under an item of a menu: that item becomes a submenu.
        into = new QMenu(QString::fromStdString(parent.Caption()));
        parent.action_->setMenu(into);
        // Kept in the parent so that its next child joins this submenu instead of replacing it.
        parent.menu_ = into;
    }
    if (caption == separator_caption) {
        action_ = into->addSeparator();
    } else {
        action_ = into->addAction(QString::fromStdString(caption));
    }
    action_->setObjectName(QString::fromStdString(name));
    // Separators are connected too, so one given a real caption later raises on_click.
    connect_click();
}

void menu_item::connect_click() {
    // The lambda holds this, so the connection must end with the item; on_click is looked up at
    // each click and may be set at any time.
    QObject::connect(action_, &QAction::triggered, events_.get(), [this] {
        if (on_click) {
            on_click();
        }
    });
}

std::string menu_item::Caption() const {
    return is_separator() ? std::string(separator_caption) : action_->text().toStdString();
}

bool menu_item::set_Caption(const std::string& caption) {
    // Works both ways: "-" makes the item a separator, and any other caption makes it an ordinary
    // item again. The action's old text stays under a separator, but Caption() answers "-".
    action_->setSeparator(caption == separator_caption);
    if (caption != separator_caption) {
        action_->setText(QString::fromStdString(caption));
    }
    return true;
}

bool menu_item::Enabled() const {
    return action_->isEnabled();
}

bool menu_item::set_Enabled(bool enabled) {
    action_->setEnabled(enabled);
    return true;
}

bool menu_item::Visible() const {
    return action_->isVisible();
}

bool menu_item::set_Visible(bool visible) {
    action_->setVisible(visible);
    return true;
}

bool menu_item::set_Shortcuts(const QList<QKeySequence>& keys) {
    action_->setShortcuts(keys);
    action_->setShortcutContext(Qt::WindowShortcut);
    return true;
}

bool menu_item::is_separator() const {
    return action_->isSeparator();
}

} // namespace brimtag
