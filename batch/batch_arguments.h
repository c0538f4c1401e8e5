// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

// An argument that does not apply, and why, in the program's words: "no such file", "the
// counter width must be at least 1", "the target folder 'nowhere' does not exist" (the
// names in it already quoted for display).
struct ignored_argument {
    std::string_view argument;
    std::string why;
    bool names_target_folder = false; // a target folder that cannot be used: -p<folder>,
                                      // or -<folder> with a "/" in it
};
using ignored_argument_sink = std::function<void(const ignored_argument&)>;

// Reads the batch's arguments into the program state (the naming options, the target
// folder and the file list) and copies nothing. The naming options are reset first; then
// every argument is handled exactly as it arrived (no spaces trimmed; an empty or blank
// one is passed over) from left to right, so a later option replaces an earlier one of
// its kind. Init_Tables must have run.
//
// Returns false when the reading ended through Main's guard: a counter width whose integer
// part does not fit 32 bits, or an existence test that failed instead of answering. The
// caller then copies nothing and shows no result; the remaining arguments were not looked
// at. why_stopped, if given, then says why, for standard error. Each argument that does
// not apply is handed to `ignored`, if given, as it is passed over (a blank one is not:
// it names nothing).
bool read_batch_arguments(const std::vector<std::string>& arguments,
                          std::string* why_stopped = nullptr,
                          const ignored_argument_sink& ignored = {});

// The same over the program's own arguments, read where they lie (no copy of the list is
// made), passing over every argument for which passed_over answers true as if it were not
// there.
bool read_batch_arguments(std::span<const char* const> arguments,
                          bool (*passed_over)(std::string_view), std::string* why_stopped,
                          const ignored_argument_sink& ignored = {});

} // namespace brimtag
