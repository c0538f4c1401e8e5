#pragma once

#include "engine/copy_way_choice.h"

#include <string>

namespace brimtag {

// Copy_OneFile for entry file_index of file_count of a run, a source the caller has just
// found to be a file, nothing run in between (the copy run's own file test), so the test
// is not made twice. `ways` holds the ways the run found for its target folders.
bool copy_one_listed_file(const std::string& source, int file_index, int file_count,
                          copy_way_choice& ways);

} // namespace brimtag
