// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copy engine: the only place where files are created. It reads the naming options
// and folders of the program state (state/mod_brimtag.h) afresh at every attempt
// (engine/copy_options.h), writes its failures as lines of va_var_ErrorList, and tells
// the observers of the copy scopes installed (engine/copy_scope.h) how each copy goes and
// why a file was not copied.

#include "engine/copy_scope.h"
#include "platform/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimtag {

// Copies one source file into va_str_Path_To under the first free composed name.
bool Copy_OneFile(std::string source);

// One copy run over va_var_FileList; every failure becomes a line of va_var_ErrorList.
bool Copy_FileList();

// The name a copy of the source would receive now (the same composition and search as
// Copy_OneFile, creating nothing), or nothing when it would not be copied. It is the file
// name alone, without the target folder. It writes no error line and does not yield, so
// no other handler runs while a handler asks for it.
std::optional<std::string> preview_target_name(const std::string& source);

// The date and time formatted by the format (week beginning on Sunday, week 1 holding
// 1 January); texts of the user's locale (LC_TIME) where the format asks for them.
std::string Format_DateTime(const local_date_time& value, std::string_view format);

} // namespace brimtag
