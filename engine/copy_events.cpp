// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_events.h"

namespace brimtag {

// Passes what happens to one source on to the observers of the installed copy scopes, and asks
// those same scopes whether to stop. Each event prepares its data once, then hands a small call to
// a shared walk from the innermost scope outwards, which finishes before the event returns. The
// chain is looked up afresh each time, so no scope is remembered between events.
copy_events::copy_events(std::string_view source, int file_index, int file_count)
    : source_(source), file_index_(file_index), file_count_(file_count) {}

// A scope without an observer is skipped and the walk goes on outwards. Nothing is caught here: an
// exception from an observer ends the walk before the outer ones hear of the event.
template <typename Call> void copy_events::to_every_observer(const Call& call) const {
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (copy_observer* observer = scope->settings().observer; observer != nullptr) {
            call(*observer);
        }
    }
}

copy_progress copy_events::progress(std::uint64_t done, std::uint64_t total) const {
    return copy_progress{file_index_, file_count_, done, total, source_};
}

void copy_events::file_started() const {
    const copy_progress file = progress(0, 0);
    to_every_observer([&](copy_observer& observer) { observer.file_started(file); });
}

// total is the size at the start, so done can pass it when the source grows, and it is 0 for a
// source that shows no size.
void copy_events::bytes_done(std::uint64_t done, std::uint64_t total) const {
    const copy_progress now = progress(done, total);
    to_every_observer([&](copy_observer& observer) { observer.bytes_done(now); });
}

void copy_events::taking_name(const std::string& folder, const std::string& name) const {
    to_every_observer([&](copy_observer& observer) { observer.taking_name(folder, name); });
}

// Taken by value so that the source can be filled in without changing the caller's object.
void copy_events::name_taken(named_copy copy) const {
    copy.source = source_;
    to_every_observer([&](copy_observer& observer) { observer.copy_named(copy); });
}

void copy_events::writing_in_place(named_copy copy) const {
    copy.source = source_;
    to_every_observer([&](copy_observer& observer) { observer.writing_in_place(copy); });
}

// An error_line of 0 goes with a failure that added no error line, as for a listed file that has
// vanished.
void copy_events::file_not_copied(const copy_failure& why, int error_line) const {
    to_every_observer(
        [&](copy_observer& observer) { observer.file_not_copied(source_, why, error_line); });
}

void copy_events::way_chosen(const std::string& folder, copy_way way) const {
    to_every_observer([&](copy_observer& observer) { observer.way_chosen(folder, way); });
}

void copy_events::folder_not_synced(const std::string& folder, const std::error_code& error) const {
    to_every_observer([&](copy_observer& observer) { observer.folder_not_synced(folder, error); });
}

void copy_events::acl_refused(const std::string& folder) const {
    to_every_observer([&](copy_observer& observer) { observer.acl_refused(folder); });
}

bool copy_events::cancelled() const {
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        const std::atomic<bool>* flag = scope->settings().cancelled;
        // Relaxed order is enough because only the flag's own value is used. One set flag in any
        // scope, inner or outer, stops the copy.
        if (flag != nullptr && flag->load(std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

} // namespace brimtag
