// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/copy_way_choice.h"
#include "engine/prepared_copies.h"
#include "engine/target_folder.h"

#include <functional>
#include <optional>
#include <string>

namespace brimtag {

// What a copy run hands the copy of one of its entries (engine/overlap_run.h).
struct copy_turn {
    // The run's target folder, held from one entry to the next while its path leads to
    // it; none: the copy holds one of its own.
    target_folder* folder = nullptr;
    // A copy of this entry written ahead by a worker, if any; the copy takes it over when
    // the folder of the first free name is the one it was written in, on the unnamed way,
    // and writes the data itself otherwise.
    std::optional<prepared_copy> prepared;
    // Who closes a prepared file once it bears its name.
    std::function<void(int)> closer;
    // Told of the folder each time a copy has received its name there.
    std::function<void(const target_folder&)> named;
    // Called when the copy failed for want of space: true when it freed space that files
    // written ahead held, and the copy then gets the chance it would have had one by one.
    std::function<bool()> out_of_space;
};

// Copy_OneFile for entry file_index of file_count of a run, a source the caller has just
// found to be a file, nothing run in between (the copy run's own file test), so the test
// is not made twice. `ways` holds the ways the run found for its target folders. When the
// file is not copied, `why` says why; the run writes its line, then tells the observers.
bool copy_one_listed_file(const std::string& source, int file_index, int file_count,
                          copy_way_choice& ways, copy_turn& turn, copy_failure& why);

} // namespace brimtag
