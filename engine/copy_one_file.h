// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/copy_failure.h"
#include "engine/copy_way_choice.h"
#include "engine/run_turn.h"
#include "engine/target_folder.h"

#include <string>

namespace brimtag {

// Copy_OneFile at the turn of a run that is not a list's: what the turn hands over and
// answers is the run's (engine/run_turn.h). Copy_OneFile(source) is this with a lone turn.
bool Copy_OneFile(const std::string& source, run_turn& turn);

// Copy_OneFile for entry file_index of file_count of a run, a source the caller has just
// found to be a file, nothing run in between (the copy run's own file test), so the test
// is not made twice. `ways` holds the ways the run found for its target folders, `folder`
// is the run's target folder, held from one entry to the next while its path leads to it.
// When the file is not copied, `why` says why; the run writes its line, then tells the
// observers.
bool copy_one_listed_file(const std::string& source, int file_index, int file_count,
                          copy_way_choice& ways, run_turn& turn, target_folder& folder,
                          copy_failure& why);

} // namespace brimtag
