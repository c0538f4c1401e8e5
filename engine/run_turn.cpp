// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/run_turn.h"

#include "engine/copy_events.h"
#include "engine/durable_names.h"
#include "platform/sync_folder.h"

#include <unistd.h>

namespace brimtag {

void lone_turn::named(const target_folder& folder) {
    if (!durable_) {
        return;
    }
    // Told before the sync, so that what records the names already holds this one when the flush
    // commits it.
    tell_names_to_become_durable();
    // A failure here is only reported: the copy keeps its name.
    if (const std::error_code error = sync_folder(folder.fd())) {
        copy_events(source_, 0, 0).folder_not_synced(folder.path(), error);
    }
}

// Closes at once, on the calling thread.
void lone_turn::close_prepared(int fd) {
    ::close(fd);
}

} // namespace brimtag
