// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Its own home (and so its own journal folder) and a target folder for every journal test,
// with runs that create real files and record them as a copy run does.

#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimtag::testing {

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string journals() const { return journal_folder_path(); }
    std::string target() const { return work_ / "out"; }
    std::string in_target(const std::string& name) const { return target() + "/" + name; }

    // A run: each name created in the folder with its name as content, then recorded.
    void run_creating(const std::vector<std::string>& names, const std::string& folder);
    void run_creating(const std::vector<std::string>& names) { run_creating(names, target()); }

    // The names of the journal files, oldest first.
    std::vector<std::string> journal_names() const;

    // Writes a journal file as a hostile or damaged one would be.
    void plant_journal(const std::string& name, const std::string& text) const;

    // An undo as the program makes one: the candidate, then the undo when it is ready.
    undo_report undo();

    temp_folder home_;
    temp_folder work_;
};

// "kept '<path>': reason" for each kept file.
std::vector<std::string> kept_lines(const undo_report& report);

} // namespace brimtag::testing
