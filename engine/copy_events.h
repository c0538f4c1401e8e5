// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's side of the copy observers: one copy's events, sent to the observer of
// every copy scope installed, innermost first.

#include "engine/copy_observer.h"
#include "engine/copy_scope.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace brimtag {

class copy_events {
public:
    // The events of one source: entry file_index of file_count of a run, 0 of 0 outside
    // a run. The source text must outlive this object.
    copy_events(std::string_view source, int file_index, int file_count);

    void file_started() const;
    void bytes_done(std::uint64_t done, std::uint64_t total) const;
    void taking_name(const std::string& folder, const std::string& name) const;
    // The copy bears its name; the source is this object's own.
    void name_taken(named_copy copy) const;
    // The in-place way's copy bears its name before its first byte.
    void writing_in_place(named_copy copy) const;
    void file_not_copied(const copy_failure& why, int error_line) const;
    void way_chosen(const std::string& folder, copy_way way) const;
    void folder_not_synced(const std::string& folder, const std::error_code& error) const;
    void acl_refused(const std::string& folder) const;
    // Whether the flag of a scope installed says to stop the copy under way
    // (copy_scope_settings::cancelled).
    bool cancelled() const;

private:
    template <typename Call> void to_every_observer(const Call& call) const;
    copy_progress progress(std::uint64_t done, std::uint64_t total) const;

    std::string_view source_;
    int file_index_;
    int file_count_;
};

} // namespace brimtag
