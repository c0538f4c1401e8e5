// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace brimtag {
namespace {

// Gives screen readers a combo box whose name and value are told apart, and lets them reach its
// list and text line. use_named_combo_boxes registers a factory with Qt, which calls it when an
// accessible interface is wanted; the factory wraps the box in this class. The child methods share
// one numbering: 0 is the list, 1 the text line of an editable box.
class named_combo_box : public QAccessibleWidget {
public:
    explicit named_combo_box(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) {
            return box()->currentText();
        }
        // The name set on the box, or the caption of the label that names it.
        QString shown = QAccessibleWidget::text(which);
        // Only a box with neither a name nor a label falls back to its text, so it is not
        // announced without any name.
        if (which == QAccessible::Name && shown.isEmpty()) {
            shown = box()->currentText();
        }
        return shown;
    }

    // The drop-down list, then the text line of an editable box.
    int childCount() const override { return box()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->lineEdit() != nullptr) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }
    // The inverse of child(). Underlying objects are compared, not interface pointers, and the
    // numbers must stay in step with child() and childCount().
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        if (child->object() == box()->view()) {
            return 0;
        }
        if (box()->lineEdit() != nullptr && child->object() == box()->lineEdit()) {
            return 1;
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        // An editable box's text line hands its focus to the box, so the box is the one asked.
        if (box()->lineEdit() != nullptr && box()->hasFocus()) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // A press opens the list just as the show-menu action does; other actions go to the base
        // class.
        if (action == showMenuAction() || action == pressAction()) {
            box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* named_combo_box_factory(const QString& key, QObject* object) {
    // Qt tries the class names up the inheritance chain, so subclasses arrive under this key too.
    // Null leaves the object to other factories.
    if (key != QLatin1String("QComboBox")) {
        return nullptr;
    }
    auto* box = qobject_cast<QComboBox*>(object);
    return box != nullptr ? new named_combo_box(box) : nullptr;
}

} // namespace

void use_named_combo_boxes() {
    // The initialiser runs on the first call only, so every combo_box constructor can call this.
    static const bool installed = [] {
        QAccessible::installFactory(named_combo_box_factory);
        return true;
    }();
    (void)installed;
}

} // namespace brimtag
