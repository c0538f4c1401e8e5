// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/durable_names.h"

#include "engine/copy_scope.h"

namespace brimtag {

// Walks the calling thread's chain of copy scopes from the innermost outwards and gathers, or
// tells at once, the listener set in each scope, passing over scopes without one. A flusher runs
// on another thread, where the walk would start from that thread's scopes, so it works from a
// gathered list. The list holds plain pointers: the listeners must outlive it.
std::vector<durable_names_listener*> durable_names_listeners() {
    std::vector<durable_names_listener*> listeners;
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (durable_names_listener* listener = scope->settings().before_names_durable) {
            listeners.push_back(listener);
        }
    }
    return listeners;
}

void tell_names_to_become_durable(const std::vector<durable_names_listener*>& listeners) {
    for (durable_names_listener* listener : listeners) {
        listener->names_to_become_durable();
    }
}

void tell_names_to_become_durable() {
    for (const copy_scope* scope = copy_scope::innermost(); scope != nullptr;
         scope = scope->outer()) {
        if (durable_names_listener* listener = scope->settings().before_names_durable) {
            listener->names_to_become_durable();
        }
    }
}

} // namespace brimtag
