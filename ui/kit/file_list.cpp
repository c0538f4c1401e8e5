#include "ui/kit/file_list.h"

#include "browse/file_reading.h"
#include "browse/folder_reading.h"
#include "ui/kit/fonts.h"
#include "ui/kit/name_list_model.h"
#include "ui/kit/qt_yield.h"

#include <QListView>
#include <algorithm>

namespace brimtag {

file_list::file_list(QWidget* container, const std::string& name)
    : view_(new QListView(container)), model_(new name_list_model(view_)) {
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of one font: the view need not measure 100,000 of them.
    view_->setUniformItemSizes(true);
    view_->setLayoutMode(QListView::Batched);
    attach(view_, name);
}

file_list::~file_list() {
    // A listing running in a nested event loop must not come back to a list that is gone.
    ++state_->generation;
}

bool file_list::set_Path(const std::string& path) {
    const std::optional<std::string> folder = plain_folder(path);
    if (!folder) {
        return false;
    }
    if (*folder == path_) {
        return true;
    }
    switch (relist(*folder)) {
    case listing_result::refused:
        return false;
    case listing_result::superseded:
        // A handler that ran meanwhile listed another folder; this list may even be gone.
        return true;
    case listing_result::done:
        break;
    }
    if (on_path_change) {
        on_path_change();
    }
    return true;
}

// Lists the open folder again; nothing to do before the first folder.
bool file_list::relist_open_folder() {
    return path_.empty() || relist(path_) != listing_result::refused;
}

// The same pattern again reads nothing, so the selection stays.
bool file_list::set_Pattern(const std::string& pattern) {
    if (pattern == pattern_) {
        return true;
    }
    pattern_ = pattern;
    return relist_open_folder();
}

namespace {

bool set_flag(bool& flag, bool on) {
    const bool changed = flag != on;
    flag = on;
    return changed;
}

} // namespace

bool file_list::set_Normal(bool on) {
    return !set_flag(filter_.normal, on) || relist_open_folder();
}

bool file_list::set_ReadOnly(bool on) {
    return !set_flag(filter_.read_only, on) || relist_open_folder();
}

bool file_list::set_Archive(bool on) {
    return !set_flag(filter_.archive, on) || relist_open_folder();
}

bool file_list::set_Hidden(bool on) {
    return !set_flag(filter_.hidden, on) || relist_open_folder();
}

bool file_list::set_System(bool on) {
    return !set_flag(filter_.system, on) || relist_open_folder();
}

bool file_list::Refresh() {
    return relist_open_folder();
}

// Reads the folder, processing pending events after every batch of entries. A listing
// asked for by a handler that ran meanwhile supersedes this one, which then stops.
file_list::listing_result file_list::relist(const std::string& folder) {
    file_reading reading(folder, pattern_, filter_);
    if (!reading.is_open()) {
        return listing_result::refused;
    }
    const std::shared_ptr<listing_state> state = state_;
    const unsigned mine = ++state->generation;
    std::vector<std::string> names;
    ++state->depth;
    while (reading.read_some(batch_size, names)) {
        process_pending_events();
        if (state->generation != mine) {
            --state->depth;
            return listing_result::superseded;
        }
    }
    --state->depth;
    std::sort(names.begin(), names.end(), name_before);
    std::vector<name_list_model::row> rows;
    rows.reserve(names.size());
    for (std::string& name : names) {
        QString shown = readable_name(name);
        rows.push_back({std::move(name), std::move(shown), QIcon()});
    }
    model_->reset_rows(std::move(rows));
    path_ = folder;
    return listing_result::done;
}

int file_list::ListCount() const {
    return model_->count();
}

std::string file_list::List(int index) const {
    if (index < 0 || index >= model_->count()) {
        return {};
    }
    return model_->at(index).raw;
}

bool file_list::Selected(int index) const {
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    return view_->selectionModel()->isSelected(model_->index(index));
}

bool file_list::set_Selected(int index, bool selected) {
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    view_->selectionModel()->select(model_->index(index), selected ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect);
    return true;
}

int file_list::ListIndex() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::string file_list::FontName() const {
    return face_of(view_->font());
}

bool file_list::set_FontName(const std::string& face) {
    view_->setFont(with_face(view_->font(), face));
    return true;
}

} // namespace brimtag
