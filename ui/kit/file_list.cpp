// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/file_list.h"

#include "browse/file_reading.h"
#include "browse/folder_reading.h"
#include "ui/kit/fonts.h"
#include "ui/kit/name_list_model.h"
#include "ui/kit/qt_yield.h"
#include "ui/kit/sorted_name_rows.h"
#include "ui/kit/whole_rows.h"

#include <QItemSelection>
#include <QListView>
#include <QTimer>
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
    keep_rows_whole(*view_);
    attach(view_, name);
    // A selection the user (or code) makes is the one a later filter keeps.
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                     [this] {
                         if (!restoring_) {
                             keeping_selection_ = false;
                         }
                     });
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
    keeping_selection_ = false; // another folder: nothing of the old selection is in it
    if (holding_) {
        if (!file_reading(*folder, pattern_, filter_).is_open()) {
            return false;
        }
        ++state_->generation; // a batched reading of another folder stops
        model_->reset_rows({});
        path_ = *folder;
        pending_ = true;
        if (on_path_change) {
            on_path_change();
        }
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
    if (holding_ && !path_.empty()) {
        ++state_->generation;
        model_->reset_rows({});
        pending_ = true;
        return true;
    }
    return path_.empty() || relist(path_) != listing_result::refused;
}

void file_list::hold_listing() {
    holding_ = true;
}

void file_list::release_listing() {
    holding_ = false;
    if (!pending_) {
        return;
    }
    auto reading = std::make_shared<file_reading>(path_, pattern_, filter_);
    read_next_batch(std::move(reading), std::make_shared<sorted_name_rows>(), ++state_->generation);
}

// One batch now, the next on a later turn of the event loop; the names show when the
// folder has been read to its end, sorted. Anything that lists the folder meanwhile
// (another folder, a new pattern, a reader that could not wait) ends this reading.
void file_list::read_next_batch(std::shared_ptr<file_reading> reading,
                                std::shared_ptr<sorted_name_rows> rows, unsigned mine) {
    if (state_->generation != mine || !pending_) {
        return;
    }
    if (read_batch(*reading, *rows)) {
        QTimer::singleShot(0, view_,
                           [this, reading, rows, mine] { read_next_batch(reading, rows, mine); });
        return;
    }
    show_rows(*rows);
}

bool file_list::read_batch(file_reading& reading, sorted_name_rows& rows) {
    std::vector<std::string> names;
    const bool more = reading.read_some(batch_size, names);
    rows.add(std::move(names));
    return more;
}

void file_list::complete_listing() const {
    if (!pending_) {
        return;
    }
    // The entries are this object's state that a reader asks for: reading them is no
    // change a caller sees, so a const reader may do it.
    auto& self = const_cast<file_list&>(*this);
    ++self.state_->generation;
    file_reading reading(path_, pattern_, filter_);
    sorted_name_rows rows;
    while (read_batch(reading, rows)) {
    }
    self.show_rows(rows);
}

void file_list::show_rows(sorted_name_rows& rows) {
    restoring_ = true;
    model_->reset_rows(rows.take());
    restoring_ = false;
    pending_ = false;
    restore_selection();
}

void file_list::remember_selection() {
    if (keeping_selection_ || pending_) {
        return; // the names of an earlier filter are still the ones to keep
    }
    kept_selection_.clear();
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        kept_selection_.push_back(model_->at(index.row()).raw);
    }
    std::sort(kept_selection_.begin(), kept_selection_.end());
    const QModelIndex current = view_->currentIndex();
    kept_current_ = current.isValid() ? model_->at(current.row()).raw : std::string();
    keeping_selection_ = true;
}

// Selects the kept names among the rows listed now, in runs of neighbouring rows, so a
// selection of 100,000 files costs one pass.
void file_list::restore_selection() {
    if (!keeping_selection_) {
        return;
    }
    QItemSelection selection;
    QModelIndex current;
    int run_start = -1;
    const auto end_run = [&](int row) {
        if (run_start >= 0) {
            selection.select(model_->index(run_start), model_->index(row - 1));
            run_start = -1;
        }
    };
    for (int row = 0; row < model_->count(); ++row) {
        const std::string& raw = model_->at(row).raw;
        if (std::binary_search(kept_selection_.begin(), kept_selection_.end(), raw)) {
            if (run_start < 0) {
                run_start = row;
            }
        } else {
            end_run(row);
        }
        if (!kept_current_.empty() && raw == kept_current_) {
            current = model_->index(row);
        }
    }
    end_run(model_->count());
    restoring_ = true;
    if (current.isValid()) {
        view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    restoring_ = false;
}

bool file_list::refilter() {
    remember_selection();
    return relist_open_folder();
}

// The same pattern again reads nothing, so the selection stays.
bool file_list::set_Pattern(const std::string& pattern) {
    if (pattern == pattern_) {
        return true;
    }
    pattern_ = pattern;
    return refilter();
}

namespace {

bool set_flag(bool& flag, bool on) {
    const bool changed = flag != on;
    flag = on;
    return changed;
}

} // namespace

bool file_list::set_Normal(bool on) {
    return !set_flag(filter_.normal, on) || refilter();
}

bool file_list::set_ReadOnly(bool on) {
    return !set_flag(filter_.read_only, on) || refilter();
}

bool file_list::set_Archive(bool on) {
    return !set_flag(filter_.archive, on) || refilter();
}

bool file_list::set_Hidden(bool on) {
    return !set_flag(filter_.hidden, on) || refilter();
}

bool file_list::set_System(bool on) {
    return !set_flag(filter_.system, on) || refilter();
}

bool file_list::Refresh() {
    keeping_selection_ = false;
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
    sorted_name_rows rows;
    ++state->depth;
    while (read_batch(reading, rows)) {
        process_pending_events();
        if (state->generation != mine) {
            --state->depth;
            return listing_result::superseded;
        }
    }
    --state->depth;
    show_rows(rows);
    path_ = folder;
    return listing_result::done;
}

int file_list::ListCount() const {
    complete_listing();
    return model_->count();
}

std::string file_list::List(int index) const {
    complete_listing();
    if (index < 0 || index >= model_->count()) {
        return {};
    }
    return model_->at(index).raw;
}

bool file_list::Selected(int index) const {
    complete_listing();
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    return view_->selectionModel()->isSelected(model_->index(index));
}

bool file_list::set_Selected(int index, bool selected) {
    complete_listing();
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    view_->selectionModel()->select(model_->index(index), selected ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect);
    return true;
}

int file_list::ListIndex() const {
    complete_listing();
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
