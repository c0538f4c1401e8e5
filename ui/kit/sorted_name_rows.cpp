// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/sorted_name_rows.h"

#include "browse/folder_reading.h"

#include <algorithm>
#include <iterator>

namespace brimtag {
namespace {

// Sorts names batch by batch and keeps the results as a stack of sorted runs, which spreads the
// sorting over the calls. add() sorts a batch, pushes it and merges while the last run is at least
// as long as the one before it. take() merges whatever runs remain and leaves the object empty for
// reuse.
bool row_before(const name_list_model::row& a, const name_list_model::row& b) {
    return name_before(a.raw, b.raw);
}

} // namespace

void sorted_name_rows::add(std::vector<std::string> names) {
    if (names.empty()) {
        return;
    }
    std::vector<name_list_model::row> rows;
    rows.reserve(names.size());
    for (std::string& name : names) {
        // The readable form is made first, because the next line moves the name away.
        QString shown = readable_name(name);
        rows.push_back({std::move(name), std::move(shown), QIcon(), QString(), 0});
    }
    std::sort(rows.begin(), rows.end(), row_before);
    runs_.push_back(std::move(rows));
    // Runs of 4 and 2 given a batch of 2 become 4 and 4, then 8.
    while (runs_.size() >= 2 && runs_.back().size() >= runs_[runs_.size() - 2].size()) {
        merge_last_two();
    }
}

std::vector<name_list_model::row> sorted_name_rows::take() {
    while (runs_.size() >= 2) {
        merge_last_two();
    }
    std::vector<name_list_model::row> rows;
    if (!runs_.empty()) {
        rows = std::move(runs_.front());
    }
    runs_.clear();
    return rows;
}

void sorted_name_rows::merge_last_two() {
    std::vector<name_list_model::row> later = std::move(runs_.back());
    runs_.pop_back();
    std::vector<name_list_model::row>& earlier = runs_.back();
    std::vector<name_list_model::row> merged;
    merged.reserve(earlier.size() + later.size());
    std::merge(std::make_move_iterator(earlier.begin()), std::make_move_iterator(earlier.end()),
               std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()),
               std::back_inserter(merged), row_before);
    earlier = std::move(merged);
}

} // namespace brimtag
