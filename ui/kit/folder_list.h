// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/control.h"
#include "ui/kit/drag_data.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QListView;

namespace brimtag {

class name_list_model;

// A folder list: the open folder's ancestors from "/" down to the open folder, then its
// subfolders (hidden ones left out), in letter order. Indices are the classic ones: the
// open folder is -1, its parent -2 and so on up to "/", the subfolders 0 to ListCount-1.
// A click highlights an entry; a double-click or Enter opens it.
class folder_list : public control {
public:
    folder_list(QWidget* container, const std::string& name);

    // The open folder, without a final "/" ("/" for the root).
    std::string Path() const { return path_; }
    // Opens a folder given with or without a final "/". A text that is exactly a mount
    // point of the drive list (a drive text such as "/" or "/home") opens the folder last
    // open on that volume, or its mount point. Raises Change inside the call when the open
    // folder changes. Refused (false, nothing changed): a relative path, a folder that
    // cannot be opened.
    bool set_Path(const std::string& path);

    // The highlighted entry (-1, the open folder, when nothing else is highlighted).
    int ListIndex() const { return list_index_; }
    bool set_ListIndex(int index);
    // The full path of an entry; empty out of range.
    std::string List(int index) const;
    // The number of subfolders.
    int ListCount() const { return static_cast<int>(subfolders_.size()); }

    // Starts a drag of this list now and returns when it has been dropped or cancelled.
    // Raises OLEStartDrag to declare the data, and OLESetData whenever a receiver asks for
    // the entries. Returns the effect the receiver chose (0 none, 1 copy).
    int start_drag();

    // button, shift, x, y (twips)
    std::function<void(int, int, double, double)> on_mouse_down;
    std::function<void()> on_change;
    // The data to declare and the allowed effects (1 copy), by reference.
    std::function<void(drag_data&, int& allowed_effects)> on_ole_start_drag;
    std::function<void(drag_data&)> on_ole_set_data;
    std::function<void(const dropped_data&)> on_ole_drag_drop;

    QListView* view() const { return view_; }

private:
    class list_view;
    friend class list_view;
    void open_highlighted();
    bool open_folder(const std::string& folder, const std::vector<std::string>& volumes);
    void rebuild();

    QListView* view_;
    name_list_model* model_;
    std::string path_;
    std::vector<std::string> ancestors_; // "/" first, the open folder last
    std::vector<std::string> subfolders_;
    int list_index_ = -1;
    // The last folder open on each volume, for drive texts.
    std::map<std::string, std::string> folder_of_volume_;
};

} // namespace brimtag
