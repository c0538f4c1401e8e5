// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file-system tests of the copy engine. Each answers present or absent, or fails to
// answer (the folder cannot be searched, the device does not respond, ...).

#include <string>
#include <sys/stat.h>
#include <system_error>

namespace brimtag {

enum class test_answer { absent, present, unanswered };

// A regular file of that path exists, symlinks followed, whatever its permission bits or
// a leading "." in its name. A folder, fifo, socket or device is no file: such a source
// is skipped, never opened.
test_answer file_test(const std::string& path);

// A folder of that path exists, symlinks followed.
test_answer folder_test(const std::string& path);

// The same tests, with the system's answer in `error`: why nothing is there (absent) or
// why there is no answer (unanswered); cleared when the path leads to something of
// another kind (absent) or to what was asked for.
test_answer file_test(const std::string& path, std::error_code& error);
test_answer folder_test(const std::string& path, std::error_code& error);
// The file test keeping what it found of a file in `info`.
test_answer file_test(const std::string& path, std::error_code& error, struct stat& info);

// The entry test for names in the target folder: target_folder::entry_test
// (engine/target_folder.h).

} // namespace brimtag
