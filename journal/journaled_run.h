// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal of one copy run, kept while the object lives: a copy scope whose observer
// appends every file that takes its name to the run's journal (journal_writer.h). A run
// started while another one runs (a copy command run by a yield) keeps a journal of its
// own: only the innermost journaled run records, so each journal names its own run's
// files.

#include "engine/copy_scope.h"
#include "journal/journal_writer.h"

#include <optional>
#include <string>

namespace brimtag {

class journaled_run {
public:
    explicit journaled_run(std::string journal_folder);
    ~journaled_run();
    journaled_run(const journaled_run&) = delete;
    journaled_run& operator=(const journaled_run&) = delete;

    // Ends the journal. The line the run shows once when its journal could not be written
    // ("This run can't be undone: ...", as it is shown); nothing when it was.
    std::optional<std::string> finish();

private:
    class recorder : public copy_observer {
    public:
        explicit recorder(journaled_run& run) : run_(run) {}
        void copy_named(const named_copy& copy) override;
        void writing_in_place(const named_copy& copy) override;

    private:
        journaled_run& run_;
    };

    // Syncs the journal before any run inside the scope makes its names durable, a nested
    // run's too: its folder's sync carries this run's names in that folder along.
    class syncer : public durable_names_listener {
    public:
        explicit syncer(journal_writer& writer) : writer_(writer) {}
        void names_to_become_durable() override { writer_.sync_lines(); }

    private:
        journal_writer& writer_;
    };

    static copy_scope_settings settings_for(recorder& recorder, syncer& syncer);

    journal_writer writer_;
    recorder recorder_{*this};
    syncer syncer_{writer_};
    const journaled_run* outer_;
    copy_scope scope_{settings_for(recorder_, syncer_)};
};

} // namespace brimtag
