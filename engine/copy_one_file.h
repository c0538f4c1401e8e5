#pragma once

#include <string>

namespace brimtag {

// Copy_OneFile for a source the caller has just found to be a file, nothing run in
// between (the copy run's own file test), so the test is not made twice.
bool copy_one_listed_file(const std::string& source);

} // namespace brimtag
