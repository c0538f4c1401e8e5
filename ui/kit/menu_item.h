// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <memory>
#include <string>

namespace brimtag {

// A menu item. A top item on the menu bar opens its menu; an item in a menu raises
// Click; an item captioned "-" is a separator line.
class menu_item {
public:
    menu_item(QMenuBar* bar, const std::string& name, const std::string& caption);
    menu_item(menu_item& parent, const std::string& name, const std::string& caption);
    menu_item(const menu_item&) = delete;
    menu_item& operator=(const menu_item&) = delete;

    QAction* action() const { return action_; }
    // The menu this item opens (null for items that are not on the menu bar).
    QMenu* menu() const { return menu_; }

    std::string Caption() const;
    bool set_Caption(const std::string& caption);
    bool Enabled() const;
    bool set_Enabled(bool enabled);
    bool Visible() const;
    bool set_Visible(bool visible);
    bool is_separator() const;

    // Key combinations that choose the item from anywhere in its window; the menu shows
    // the first beside the caption.
    bool set_Shortcuts(const QList<QKeySequence>& keys);

    std::function<void()> on_click;

private:
    void connect_click();

    // The context of the click connection: it goes (and the connection with it) first.
    std::unique_ptr<QObject> events_ = std::make_unique<QObject>();
    QMenu* menu_ = nullptr;
    QAction* action_ = nullptr;
};

} // namespace brimtag
