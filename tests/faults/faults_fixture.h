// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fault tests run the real program on real files: each test has a home of its own
// (HOME and the XDG folders, a pinned locale, no desktop session), a work folder for its
// sources and targets, and a working folder of its own for the program, so that anything
// written by a relative path would show up there.

#include "tests/faults/running_program.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimtag::testing {

// The program itself, and the same program forced onto each of the weaker ways of the
// copy that file systems without unnamed temporary files take.
struct program_flavour {
    const char* name;
    const char* path;
};

inline program_flavour real_program() {
    return {"Unnamed", brimtag_executable()};
}

inline program_flavour hidden_name_program() {
    return {"HiddenName", BRIMTAG_HIDDEN_RENAME_EXECUTABLE};
}

inline program_flavour hidden_link_program() {
    return {"HiddenLink", BRIMTAG_HIDDEN_LINK_EXECUTABLE};
}

inline program_flavour in_place_program() {
    return {"InPlace", BRIMTAG_IN_PLACE_EXECUTABLE};
}

inline std::string flavour_name(const ::testing::TestParamInfo<program_flavour>& info) {
    return info.param.name;
}

struct batch_run {
    std::optional<int> status; // the wait status, nothing when it had to be killed
    std::string output;
    std::string errors;
    bool exited_with(int code) const;
};

class faults_test : public ::testing::Test {
protected:
    void SetUp() override;

    // A path inside the test's work folder.
    std::string work(const std::string& name) const { return work_ / name; }
    std::string working_folder() const { return work("cwd"); }

    // The arguments of a batch of `count` small sources, src/f<i>.txt each with a text of
    // its own (written here), copied into the folder with a one-digit counter.
    std::vector<std::string> many_sources_into(const std::string& folder, int count) const;

    // Starts the program in the background; its output goes to files of the work folder.
    running_program start(const std::vector<std::string>& arguments,
                          const std::string& program = brimtag_executable()) const;
    batch_run collect(running_program& running, std::chrono::milliseconds limit) const;

    // Runs a batch to its end (killed after the limit, which fails the test).
    batch_run run_batch(const std::vector<std::string>& arguments,
                        const std::string& program = brimtag_executable(),
                        std::chrono::milliseconds limit = std::chrono::seconds(120)) const;

    temp_folder home_;
    temp_folder work_;
};

// How many entries of the folder are not the hidden temporary file of a copy under way.
std::size_t named_entries_in(const std::string& folder);

// The lines of a batch's standard output.
std::vector<std::string> output_lines(const std::string& output);

// Every entry under the folder (symlinks not followed), by its path relative to the
// folder, with its kind, size and (for small files) content; entries under skip are left
// out. Two snapshots that compare equal saw the same tree.
std::map<std::string, std::string> tree_snapshot(const std::string& folder,
                                                 const std::string& skip = {});

// Names in the folder that look like a temporary file of a copy.
std::vector<std::string> temporary_names(const std::string& folder);

// True when both files have the same content, compared piece by piece (for big files).
bool same_content(const std::string& a, const std::string& b);

} // namespace brimtag::testing
