// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The user's home folder: $HOME when it is an absolute path, else the password entry's;
// empty when neither is known.
std::string home_folder();

// An XDG base folder: the variable when it holds an absolute path (a relative one is
// invalid and ignored, as the base-directory rules say), else the home folder joined with
// the fallback (".config", ".local/state"); empty when neither is known.
std::string xdg_base_folder(const char* variable, const char* fallback_under_home);

// Creates the missing folders of an absolute path, each private to the user (0700); true
// when the path then leads to a folder.
bool make_private_folders(const std::string& folder);

} // namespace brimtag
