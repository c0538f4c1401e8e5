// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy scope installs, for its lifetime, what the copies made inside it report to and
// how they may work. Scopes nest: each event reaches the observer of every scope
// installed, the innermost first, and a setting left empty is taken from the enclosing
// scope. A scope belongs to the thread that installs it; install and remove scopes in
// strict nesting order (as local objects do).

#include "engine/copy_observer.h"
#include "engine/copy_options.h"
#include "engine/durable_names.h"

#include <atomic>
#include <optional>

namespace brimtag {

class signal_cleanup;

struct copy_scope_settings {
    // Told of every copy made while the scope lives; nullptr: this scope observes nothing.
    copy_observer* observer = nullptr;
    // The record a signal handler removes temporary files by (copy_options::cleanup).
    signal_cleanup* cleanup = nullptr;
    // The strongest way a copy may use (copy_options::strongest_way).
    std::optional<copy_way> strongest_way;
    // Whether copies reach stable storage before their names (copy_options::durable).
    std::optional<bool> durable;
    // Whether copies are read back and compared before their names (copy_options::verify).
    std::optional<bool> verify;
    // The workers of a run (copy_options::workers).
    std::optional<int> workers;
    // The most descriptors a run may keep in flight (copy_options::descriptors).
    std::optional<int> descriptors;
    // Set (from any thread) to stop the copy under way: its data copy stops at the next
    // piece, what it wrote is removed, and the file is not copied (copy_cause::cancelled).
    // A copy stops when the flag of any scope installed is set. The flag belongs to whoever
    // installed the scope and must outlive it; nullptr: nothing here cancels.
    const std::atomic<bool>* cancelled = nullptr;
    // Where a run inside the scope leaves its figures when it ends (copy_options::stats).
    overlap_stats* stats = nullptr;
    // Told before a durable run inside the scope puts the names it gave on stable storage
    // (engine/durable_names.h); every scope's listener is told. Must outlive the scope.
    durable_names_listener* before_names_durable = nullptr;
};

class copy_scope {
public:
    // The settings as copy_scope_settings names them; each may be left empty.
    explicit copy_scope(copy_observer* observer, signal_cleanup* cleanup = nullptr,
                        std::optional<copy_way> strongest_way = std::nullopt);
    explicit copy_scope(const copy_scope_settings& settings);
    ~copy_scope();
    copy_scope(const copy_scope&) = delete;
    copy_scope& operator=(const copy_scope&) = delete;

    // The innermost scope of this thread, or nullptr.
    static const copy_scope* innermost();

    const copy_scope_settings& settings() const { return settings_; }
    const copy_scope* outer() const { return outer_; }

private:
    copy_scope_settings settings_;
    const copy_scope* outer_;
};

} // namespace brimtag
