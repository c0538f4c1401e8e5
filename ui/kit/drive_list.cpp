// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/drive_list.h"

#include "browse/mounted_volumes.h"
#include "ui/kit/accessible_combo_box.h"

namespace brimtag {

// Reads the volumes again each time the list drops down, so a stick plugged in since
// shows up.
class drive_list::box : public QComboBox {
public:
    box(QWidget* parent, drive_list& owner) : QComboBox(parent), owner_(owner) {}

    // The refresh must come first, so that the popup opens with the new rows.
    void showPopup() override {
        owner_.refresh_volumes();
        QComboBox::showPopup();
    }

private:
    drive_list& owner_;
};

drive_list::drive_list(QWidget* container, const std::string& name)
    : box_(new box(container, *this)) {
    use_named_combo_boxes();
    box_->setEditable(false);
    attach(box_, name);
    fill(mounted_volumes());
    selected_.assign(1, '/'); // not = "/": GCC 12 warns of an overlapping copy
    box_->setCurrentIndex(0);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so set_Drive raises Change
    // itself. Picking the selected volume again raises nothing.
    QObject::connect(box_, &QComboBox::activated, events(), [this](int index) {
        const std::string picked = List(index);
        if (setting_ || picked.empty() || picked == selected_) {
            return;
        }
        selected_ = picked;
        if (on_change) {
            on_change();
        }
    });
}

std::string drive_list::Drive() const {
    return selected_;
}

// The path is matched before anything is touched, so a refused one leaves list and selection as
// they were. The same snapshot of volumes then fills the box, which is why findText can find the
// match.
bool drive_list::set_Drive(const std::string& path) {
    std::vector<std::string> volumes = mounted_volumes();
    const std::optional<std::string> volume = volume_of(volumes, path);
    if (!volume) {
        return false;
    }
    fill(volumes);
    setting_ = true;
    box_->setCurrentIndex(box_->findText(QString::fromStdString(*volume)));
    setting_ = false;
    // Compared after fill, which may itself have moved the selection to "/": if the old volume is
    // gone and the path lies on "/", no Change is raised.
    if (*volume == selected_) {
        return true;
    }
    // Stored before the handler runs, so Drive already reads as the new volume inside it.
    selected_ = *volume;
    if (on_change) {
        on_change();
    }
    return true;
}

int drive_list::ListCount() const {
    return box_->count();
}

std::string drive_list::List(int index) const {
    if (index < 0 || index >= box_->count()) {
        return {};
    }
    return box_->itemText(index).toStdString();
}

void drive_list::refresh_volumes() {
    fill(mounted_volumes());
}

// Finds the selection again by text, as rows may shift: with "/home" selected in "/", "/home", a
// new list "/", "/boot", "/home" moves it from row 1 to row 2. setting_ stays true throughout, so
// the activated handler ignores anything raised by the rebuilding.
void drive_list::fill(const std::vector<std::string>& volumes) {
    setting_ = true;
    box_->clear();
    for (const std::string& volume : volumes) {
        box_->addItem(QString::fromStdString(volume));
    }
    int at = box_->findText(QString::fromStdString(selected_));
    if (at < 0) {
        // The selected volume went away; the root is always there.
        selected_.assign(1, '/');
        // Relies on the root being the first volume in the list.
        at = 0;
    }
    box_->setCurrentIndex(at);
    setting_ = false;
}

} // namespace brimtag
