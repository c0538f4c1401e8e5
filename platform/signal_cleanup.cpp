// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signal_cleanup.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brimtag {

static_assert(std::atomic<signal_cleanup::entry*>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

bool signal_cleanup::add(entry& file, int folder_fd, std::string_view name) noexcept {
    if (name.empty() || name.size() >= file.name_.size() || folder_fd < 0) {
        return false;
    }
    std::memcpy(file.name_.data(), name.data(), name.size());
    file.name_[name.size()] = '\0';
    file.folder_fd_ = folder_fd;
    file.next_.store(first_.load());
    first_.store(&file); // from here on the handler sees it, complete
    return true;
}

void signal_cleanup::drop(entry& file) noexcept {
    // Copies nest (a copy run started from a yield of another), so the entry is usually
    // the first; one store unlinks it wherever it is.
    std::atomic<entry*>* link = &first_;
    for (entry* at = link->load(); at != nullptr; at = link->load()) {
        if (at == &file) {
            link->store(file.next_.load());
            return;
        }
        link = &at->next_;
    }
}

void signal_cleanup::remove_all() noexcept {
    for (entry* at = first_.load(); at != nullptr; at = at->next_.load()) {
        ::unlinkat(at->folder_fd_, at->name_.data(), 0);
    }
}

} // namespace brimtag
