// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The path group of helpers. On this platform the folder separator is "/".

#include <string>
#include <string_view>

namespace brimtag {

// The part after the last "/", the whole path when it has none, empty when it ends with "/".
std::string File_NameOnly(std::string_view path);

// The part after the last "." of the name, empty when it has none or ends with ".".
std::string File_Extension(std::string_view name);

// The path of `name` inside `folder`: exactly one "/" between them, also when the folder
// is the root or ends with "/" already; the name alone when the folder is empty.
std::string join_path(std::string_view folder, std::string_view name);

// The part up to and including the last "/", found only among the path's last 261
// characters; empty when there is none.
std::string File_ParentPath(std::string_view path);

} // namespace brimtag
