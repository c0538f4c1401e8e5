// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"

#include <QComboBox>
#include <functional>
#include <vector>

namespace brimtag {

// A drop-down list of the mounted volumes (mounted_volumes.h). Drive reads as the selected
// mount point ("/", "/home", "/media/ann/STICK"); set from any absolute path, it selects
// the volume that holds it. The volumes are read again each time the list drops down.
class drive_list : public control {
public:
    drive_list(QWidget* container, const std::string& name);

    std::string Drive() const;
    // Selects the volume of the path; raises Change inside the call when the selection
    // moves. A text that is not an absolute path (the empty text too) is refused.
    bool set_Drive(const std::string& path);

    int ListCount() const;
    std::string List(int index) const;
    // Reads the volumes again, keeping the selection (or "/" when its volume went away;
    // no Change is raised for that).
    void refresh_volumes();

    std::function<void()> on_change;

private:
    class box;
    void fill(const std::vector<std::string>& volumes);

    box* box_;
    std::string selected_;
    bool setting_ = false;
};

} // namespace brimtag
