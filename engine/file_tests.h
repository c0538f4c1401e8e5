#pragma once

// The file-system tests of the copy engine. Each answers present or absent, or fails to
// answer (the folder cannot be searched, the device does not respond, ...).

#include <string>

namespace brimtag {

enum class test_answer { absent, present, unanswered };

// A regular file of that path exists, symlinks followed, whatever its permission bits or
// a leading "." in its name. A folder, fifo, socket or device is no file: such a source
// is skipped, never opened.
test_answer file_test(const std::string& path);

// A folder of that path exists, symlinks followed.
test_answer folder_test(const std::string& path);

// The entry test for names in the target folder: target_folder::entry_test
// (engine/target_folder.h).

} // namespace brimtag
