// SPDX-License-Identifier: GPL-3.0-or-later
// Folder drag and drop. A press in a folder list starts a drag at once that offers the
// list's highlighted folder as a one-entry file list (text/uri-list), supplied only when
// a receiver asks. A drop on a folder list opens the dropped folder there, or the folder
// of a dropped file; the dropped entries themselves are only looked at, never touched.
// Since every press starts a drag, releasing the button over the same list is a drop on
// it: the name of the list pressed last tells such a drop apart, and it is ignored.

#include "ui/frm_main/frm_main.h"

#include "platform/path_separator.h"
#include "ui/handler_guard.h"

#include <sys/stat.h>

namespace brimtag {

namespace {

enum class dropped_kind { file, folder, neither };

// The last name of a path, trailing separators aside.
std::string last_name(std::string path) {
    while (path.size() > 1 && path.back() == path_separator) {
        path.pop_back();
    }
    const std::size_t slash = path.rfind(path_separator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file is any existing entry that is not a folder (a symlink is followed; one that leads
// nowhere is still an entry). The folder test finds no hidden folder, as the folder lists
// show none.
dropped_kind kind_of(const std::string& entry) {
    struct stat info {};
    const bool followed = ::stat(entry.c_str(), &info) == 0;
    const bool is_folder = followed && S_ISDIR(info.st_mode);
    if (entry.back() != path_separator) {
        if (followed ? !is_folder : ::lstat(entry.c_str(), &info) == 0) {
            return dropped_kind::file;
        }
    }
    if (is_folder && last_name(entry).rfind('.', 0) != 0) {
        return dropped_kind::folder;
    }
    return dropped_kind::neither;
}

// The text up to and including the last separator.
std::string folder_of_file(const std::string& entry) {
    return entry.substr(0, entry.rfind(path_separator) + 1);
}

} // namespace

void frm_Main::dir_From_MouseDown(int, int, double, double) {
    folder_mouse_down(*dir_From);
}

void frm_Main::dir_To_MouseDown(int, int, double, double) {
    folder_mouse_down(*dir_To);
}

// The handler returns when the drag has ended; drops on the folder lists run inside it.
void frm_Main::folder_mouse_down(folder_list& list) {
    run_guarded([this, &list] {
        vp_str_obj_Ole_From = list.name();
        list.start_drag();
        return true;
    });
}

void frm_Main::dir_From_OLEStartDrag(drag_data& Data, int& AllowedEffects) {
    run_guarded([&] {
        Data.SetData_file_list();
        AllowedEffects = 1;
        return true;
    });
}

void frm_Main::dir_To_OLEStartDrag(drag_data& Data, int& AllowedEffects) {
    dir_From_OLEStartDrag(Data, AllowedEffects);
}

void frm_Main::dir_From_OLESetData(drag_data& Data) {
    folder_set_data(*dir_From, Data);
}

void frm_Main::dir_To_OLESetData(drag_data& Data) {
    folder_set_data(*dir_To, Data);
}

// The requested format is not looked at: a file list is all a folder list offers.
void frm_Main::folder_set_data(const folder_list& list, drag_data& data) {
    run_guarded([&] {
        data.Clear();
        data.Add(list.List(list.ListIndex()));
        return true;
    });
}

void frm_Main::dir_From_OLEDragDrop(const dropped_data& Data) {
    folder_drop(side_From(), "dir_From", Data);
}

void frm_Main::dir_To_OLEDragDrop(const dropped_data& Data) {
    folder_drop(side_To(), "dir_To", Data);
}

// Setting the list's Path runs its folder handler, which brings the side in step; the
// three settings after it then give the drive list, the file list and the path variable
// the folder text exactly as computed here (with its final separator for a dropped file).
// An entry that is neither a file nor a folder the test finds ends the drop unchanged.
void frm_Main::folder_drop(browsing_side side, const char* list_name, const dropped_data& data) {
    run_guarded([&] {
        if (vp_str_obj_Ole_From == list_name) {
            return true;
        }
        if (!data.has_file_list || data.files.empty() || data.files.front().empty()) {
            return true;
        }
        const std::string& entry = data.files.front();
        std::string folder;
        switch (kind_of(entry)) {
        case dropped_kind::file:
            folder = folder_of_file(entry);
            break;
        case dropped_kind::folder:
            folder = entry;
            break;
        case dropped_kind::neither:
            show_notice(text_with_paths("Could not open " + entry + "; the side still shows " +
                                            side.file.Path() + ".",
                                        {entry, side.file.Path()}));
            return true;
        }
        if (!side.dir.set_Path(folder)) {
            show_notice(text_with_paths("Could not open the folder " + folder +
                                            "; the side still shows " + side.file.Path() + ".",
                                        {folder, side.file.Path()}));
            return false;
        }
        if (!side.drv.set_Drive(folder) || !side.file.set_Path(folder)) {
            return false;
        }
        side.path = folder;
        return true;
    });
}

} // namespace brimtag
