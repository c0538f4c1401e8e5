#pragma once

#include <optional>
#include <string>

namespace brimtag {

// The file and folder tests of the command line. Both follow symlinks. A file is a regular
// file, whatever its permissions or name (a fifo, a device or a socket is no file); a
// folder is a directory.
//
// The answer is "no" when the path leads nowhere (it is missing, empty, too long, loops, or
// a folder on the way cannot be searched); no answer at all when the system could not tell
// (an I/O error, exhausted memory).
std::optional<bool> is_existing_file(const std::string& path);
std::optional<bool> is_existing_folder(const std::string& path);

} // namespace brimtag
