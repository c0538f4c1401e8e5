// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The progress of a copy run, in the copy-mode frame: which file of how many is under way,
// a bar over the work of the whole run (its bytes and its files, run_work), the speed and
// the time left once the run has gone on for a few seconds, and a Cancel button. Cancel stops the
// run at once: the copy under way stops at its next piece and leaves nothing behind, the copies
// made stay, the files not yet started are left alone. When the run ends the status line says how
// many files were copied, not copied and not started, and whether the run was cancelled. A run
// nested in another (started from one of its yields) shares the line.

#include "engine/copy_scope.h"
#include "ui/kit/fitted_text.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace brimtag {

class command_button;
class control;
class label;
class progress_bar;

// The controls the progress is shown in.
struct copy_progress_controls {
    label& files;         // "File 3 of 10"
    progress_bar& bar;    // the work of the whole run
    label& pace;          // speed and time left
    command_button& stop; // Cancel
    // Shows the summary of the run when it ends: the counts, which never give way, then
    // the remarks on the run (a folder not synced, the weakest way, ...), which give way
    // first, their folders in the middle.
    std::function<void(const parted_text&)> show_summary;
    // Why the files not copied were not copied, for the summary.
    std::function<std::string()> not_copied_reason;
    // Takes the focus from Cancel when the line hides (nullptr: wherever Qt puts it).
    control* focus_after = nullptr;
};

class copy_progress_shown {
public:
    // Shows the line and observes the copies of va_var_FileList for it, unless an outer run
    // already does.
    explicit copy_progress_shown(const copy_progress_controls& controls);
    // The outermost run hides the line, lets the reports go and shows the summary.
    ~copy_progress_shown();
    // Reads the size of each file of the run, for the bar; the window's events run between
    // pieces of the reading. Nothing in a nested run: the outermost one has read them.
    void read_sizes();

    copy_progress_shown(const copy_progress_shown&) = delete;
    copy_progress_shown& operator=(const copy_progress_shown&) = delete;

private:
    std::optional<copy_scope> observing_; // the outermost run's only
};

// Cancel: the copy under way stops and the run starts no other. Nothing when no run is
// shown.
void cancel_copy_run();

// The summary of a run: "Copied 7 of 10 files; 1 not copied: Permission denied; 2 not
// started." (the reason only where one is given); "Copied and verified 12 of 14 files; ..."
// when each copy was read back.
std::string run_summary(int files, int copied, int not_copied, const std::string& reason = {},
                        bool verified = false);

// The summary of a cancelled run: "Cancelled: copied 4 of 10; the file under way was not
// copied, 5 not started."
std::string cancelled_run_summary(int files, int copied, int not_copied, bool under_way_dropped,
                                  const std::string& reason = {});

// Said after the summary when the new names in the folder could not be put on stable
// storage.
std::string not_synced_text(const std::string& folder, const std::error_code& error);

// Said after the summary when the copies into the folder took the weakest way.
std::string weakest_way_text(const std::string& folder);

// How far a run has come: the files done with (copied or not) and the bytes of their data.
struct run_amounts {
    int files_done = 0;
    int files = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes = 0;
};

// Besides its data, every file costs the run about as much time as copying this many bytes:
// its creation, its metadata, its name and its share of the flushes. Measured with a
// Release build on ext4 with the durable default, five runs each: 10,000 empty files took
// 0.45 to 0.57 s, one file of 1 GiB 0.49 to 1.66 s, so a file cost as much as 36 to 116 KB
// of data. Counted so, a run of 100,000 empty files moves the bar and gives an estimate as
// a run of a few large files does, and a run of both gives each its share of the time.
inline constexpr std::uint64_t per_file_work = std::uint64_t{64} << 10;

// The work of a run so far and in all, in bytes: the data plus per_file_work for each file.
std::uint64_t run_work(int files, std::uint64_t bytes);

// The pace of a run that has gone on for elapsed: "12.5 MB/s, 0:42 left" while its data
// takes most of the time done so far, "850 files/s" when its files do; the time left from
// the rate of the work of both. Empty while the run is younger than pace_shown_after or
// nothing is done.
std::string pace_text(std::chrono::steady_clock::duration elapsed, const run_amounts& run);

inline constexpr std::chrono::seconds pace_shown_after{3};

// The reports come after every 2 MiB piece of data and at every file's start and end;
// between two updates of the line at least this much time passes, so a run of many small
// files does not spend its time drawing.
inline constexpr std::chrono::milliseconds progress_update_interval{100};

} // namespace brimtag
