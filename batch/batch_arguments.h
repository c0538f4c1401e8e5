// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// Reads the batch's arguments into the program state (the naming options, the target
// folder and the file list) and copies nothing. The naming options are reset first; then
// every argument is handled exactly as it arrived (no spaces trimmed; an empty or blank
// one is passed over) from left to right, so a later option replaces an earlier one of
// its kind. Init_Tables must have run.
//
// Returns false when the reading ended through Main's guard: a counter width whose integer
// part does not fit 32 bits, or an existence test that failed instead of answering. The
// caller then copies nothing and shows no result; the remaining arguments were not looked
// at. why_stopped, if given, then says why, for standard error.
bool read_batch_arguments(const std::vector<std::string>& arguments,
                          std::string* why_stopped = nullptr);

// The same over the program's own arguments, read where they lie (no copy of the list is
// made), passing over every argument for which passed_over answers true as if it were not
// there.
bool read_batch_arguments(std::span<const char* const> arguments,
                          bool (*passed_over)(std::string_view), std::string* why_stopped);

} // namespace brimtag
