// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What must reach stable storage before the names a durable run gives do: a record of
// those names kept elsewhere (an undo journal) is synced first, so that a power cut never
// leaves a name on the disk that the record lacks. A listener is installed with a copy
// scope (copy_scope_settings::before_names_durable).

#include <vector>

namespace brimtag {

class durable_names_listener {
public:
    virtual ~durable_names_listener() = default;

    // A durable run is about to put on stable storage the names it has given so far (by a
    // folder's sync, or by the flush of a group of files written ahead, which commits the
    // target's whole file system): whatever records those names goes there first. Called
    // on the run's thread or on one of its flushers, while other names are being given:
    // it must be safe from any thread. Not called in a run that leaves its copies to the
    // system's own pace.
    virtual void names_to_become_durable() = 0;
};

// The listeners of every copy scope this thread has installed, innermost first.
std::vector<durable_names_listener*> durable_names_listeners();

// Tells each of them, in that order: the listeners a flusher took along, or those of this
// thread's scopes.
void tell_names_to_become_durable(const std::vector<durable_names_listener*>& listeners);
void tell_names_to_become_durable();

} // namespace brimtag
