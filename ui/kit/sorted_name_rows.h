// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of a file list in name order, gathered batch by batch as the folder is read.
// Each batch is made readable and sorted when it comes, and sorted batches are merged as
// a binary counter adds: two runs of one size become one of twice the size. No step does
// more than a batch's work besides the merges, and the rows are in order at the end after
// merges of at most twice their count, so a folder of 100,000 names does not hold the
// window's events for its whole sort at the end of its reading.

#include "ui/kit/name_list_model.h"

#include <string>
#include <vector>

namespace brimtag {

class sorted_name_rows {
public:
    // Adds the names of one batch, in any order.
    void add(std::vector<std::string> names);
    // Every row added, in name order (browse/folder_reading.h: name_before); empties this.
    std::vector<name_list_model::row> take();

private:
    // Sorted runs, each shorter than the one before it.
    std::vector<std::vector<name_list_model::row>> runs_;
    void merge_last_two();
};

} // namespace brimtag
