// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journaled_run.h"

#include "engine/copy_options.h"

namespace brimtag {
namespace {

thread_local const journaled_run* innermost_run = nullptr;

} // namespace

// The journal is as durable as the run's copies: a run that puts them on stable storage
// puts its journal there too before it ends.
journaled_run::journaled_run(std::string journal_folder)
    : writer_(std::move(journal_folder), current_copy_options().durable), outer_(innermost_run) {
    innermost_run = this;
}

copy_scope_settings journaled_run::settings_for(recorder& recorder, syncer& syncer) {
    copy_scope_settings settings;
    settings.observer = &recorder;
    settings.before_names_durable = &syncer;
    return settings;
}

journaled_run::~journaled_run() {
    innermost_run = outer_;
}

// The engine hands over the folder it holds, the status of the copy itself and, where it
// still holds it, the copy open. The copy is looked at once more all the same: the change
// time moves on when the name is given, and the status may have been read before. Through
// its own descriptor that is exactly the file the run named, without a lookup of the name;
// by the name, should it lead to another file than the copy by now, that is not the run's
// file and is left out.
void journaled_run::recorder::copy_named(const named_copy& copy) {
    if (innermost_run != &run_) {
        return; // a run nested in this one: its own journal records it
    }
    if (copy.folder_fd < 0 || copy.file == nullptr || copy.folder_device == 0) {
        run_.writer_.record(copy.folder, copy.name);
        return;
    }
    file_identity identity;
    mode_t mode = 0;
    const bool identified = copy.file_fd >= 0
                                ? read_identity(copy.file_fd, "", identity, mode)
                                : read_identity(copy.folder_fd, copy.name.c_str(), identity, mode);
    if (!S_ISREG(copy.file->st_mode) || !identified || !S_ISREG(mode) ||
        identity.device != static_cast<std::uint64_t>(copy.file->st_dev) ||
        identity.inode != static_cast<std::uint64_t>(copy.file->st_ino)) {
        return;
    }
    run_.writer_.record(copy.folder, copy.folder_fd, copy.folder_device, copy.folder_inode,
                        copy.name, identity);
}

void journaled_run::recorder::writing_in_place(const named_copy& copy) {
    if (innermost_run != &run_ || copy.folder_fd < 0 || copy.file == nullptr ||
        copy.folder_device == 0) {
        return;
    }
    run_.writer_.record_partial(copy.folder, copy.folder_fd, copy.folder_device, copy.folder_inode,
                                copy.name, *copy.file);
}

std::optional<std::string> journaled_run::finish() {
    writer_.finish();
    if (std::optional<std::string> failure = writer_.take_failure()) {
        return "This run can't be undone: " + *failure + ".";
    }
    return std::nullopt;
}

} // namespace brimtag
