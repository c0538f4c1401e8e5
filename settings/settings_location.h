// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

enum class file_use {
    read_only,      // the caption file
    read_and_saved, // the settings file
};

// Where a file of the program's own lives: beside the executable when a file there is of
// use to this user (readable, and for a saved file replaceable or the user's own), or when
// none is there and the program's folder is writable (a portable copy keeps its files with
// it); otherwise in the user's configuration folder, ${XDG_CONFIG_HOME:-~/.config}/BrimTag/,
// so a system-wide install never loses its settings silently, and a file of another user
// beside the program (root's, after one run as root) never hides this user's own.
std::string locate_program_file(const std::string& file_name, file_use use);

// The user's configuration folder of the program (it may not exist yet); empty when
// neither XDG_CONFIG_HOME nor a home folder is known.
std::string user_config_folder();

// Creates the missing folders on the way to the file, each private to the user (0700).
bool make_parent_folders(const std::string& path);

// Where the settings file of this executable lives.
std::string settings_file_path();

// Where the caption file lives.
std::string caption_file_path();

} // namespace brimtag
