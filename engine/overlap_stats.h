// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace brimtag {

// The figures of a copy run, for benchmarks (copy_scope_settings::stats).
struct overlap_stats {
    int workers = 0;
    int descriptors = 0; // the share of the process's descriptors the run took
    int peak_descriptors = 0;
    // The run from its start to its end; the processor time of the thread that takes the
    // names, and how long it waited for work not yet done.
    std::int64_t run_ns = 0;
    std::int64_t run_thread_cpu_ns = 0;
    std::int64_t waited_ns = 0;
    // Names counted as taken without a try, found taken ahead (engine/taken_names.h).
    std::int64_t names_known_taken = 0;
};

} // namespace brimtag
