// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/descriptor_limit.h"

#include <algorithm>
#include <sys/resource.h>

namespace brimtag {

// Aims at the smaller of `wanted` and the hard limit, and a capped target still counts as success:
// 4096 wanted under a hard limit of 2048 sets 2048 and returns true.
bool raise_descriptor_limit(unsigned long wanted) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    const rlim_t target = std::min<rlim_t>(wanted, limit.rlim_max);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= target) {
        return true;
    }
    limit.rlim_cur = target;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

} // namespace brimtag
