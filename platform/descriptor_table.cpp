// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_table.h"

#include "platform/unique_fd.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>

namespace brimtag {

bool reserve_descriptor_table(int count) {
    struct rlimit limit {};
    if (count <= 0 || ::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    const unique_fd lowest(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!lowest.is_open()) {
        return false;
    }
    // The lowest free descriptor tells how many are open below it; a descriptor that
    // high makes the kernel size the table for it, at once.
    const rlim_t wanted = static_cast<rlim_t>(lowest.get()) + static_cast<rlim_t>(count);
    const rlim_t highest =
        limit.rlim_cur == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_cur - 1);
    if (highest <= static_cast<rlim_t>(lowest.get())) {
        return true;
    }
    const unique_fd high(::fcntl(lowest.get(), F_DUPFD_CLOEXEC, static_cast<int>(highest)));
    return high.is_open();
}

} // namespace brimtag
