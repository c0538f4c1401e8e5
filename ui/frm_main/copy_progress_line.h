#pragma once

// The progress line of a copy run: which entry of the list of how many is being copied,
// and a bar by the bytes of that file. It shows while a run copies and goes when the run
// ends; a run nested in another (started from one of its yields) shares the line.

#include "engine/copy_scope.h"

#include <chrono>
#include <optional>

namespace brimtag {

class label;
class progress_bar;

class copy_progress_shown {
public:
    // Shows the line and observes the copies for it, unless an outer run already does.
    copy_progress_shown(label& caption, progress_bar& bar);
    // The outermost run hides the line and lets the reports go.
    ~copy_progress_shown();
    copy_progress_shown(const copy_progress_shown&) = delete;
    copy_progress_shown& operator=(const copy_progress_shown&) = delete;

private:
    std::optional<copy_scope> observing_; // the outermost run's only
};

// The reports come after every 2 MiB piece of data and at every file's start and end; between
// two updates of the line at least this much time passes, so a run of many small files
// does not spend its time drawing.
inline constexpr std::chrono::milliseconds progress_update_interval{100};

} // namespace brimtag
