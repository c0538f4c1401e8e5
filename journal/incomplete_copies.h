// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copies a stopped run was writing in place into a folder and that still stand there
// as it left them: each named by a partial line of a journal whose run neither ended nor
// goes on, with no file line of it after, and still the same inode under its name. A run
// into that folder tells them, so that a partial copy is never taken for a whole one.

#include <string>
#include <vector>

namespace brimtag {

// Their paths, oldest run first; nothing when there are none or the journals cannot be
// read.
std::vector<std::string> incomplete_copies_in(const std::string& journals_path,
                                              const std::string& target_folder);

} // namespace brimtag
