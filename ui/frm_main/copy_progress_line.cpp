// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/copy_progress_line.h"

#include "batch/copies_per_folder.h"
#include "engine/copy_failure.h"
#include "engine/copy_observer.h"
#include "journal/incomplete_copies.h"
#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"
#include "ui/count_text.h"
#include "ui/kit/command_button.h"
#include "ui/kit/label.h"
#include "ui/kit/progress_bar.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace brimtag {
namespace {

using clock_type = std::chrono::steady_clock;

constexpr const char* stopping_text = "Cancelling";

struct progress_line final : copy_observer {
    void way_chosen(const std::string& folder, copy_way way) override;
    void acl_refused(const std::string& folder) override;
    void file_started(const copy_progress& file) override;
    void bytes_done(const copy_progress& progress) override;
    void name_taken(std::string_view, const std::string&, const std::string&) override;
    void copy_named(const named_copy& copy) override;
    void file_not_copied(std::string_view, const copy_failure&, int) override;
    void folder_not_synced(const std::string& folder, const std::error_code& error) override;

    void begin(const copy_progress_controls& shown);
    void read_sizes();
    void finish_file();
    void show(bool now);

    std::optional<copy_progress_controls> controls;
    int runs = 0;
    // The run's list as it was when the run started: the size of each entry, by index
    // (0 until read_sizes has come to it).
    std::vector<std::uint64_t> sizes;
    int files = 0;
    std::uint64_t total_bytes = 0;
    std::uint64_t finished_bytes = 0; // of the files copied or not copied
    int finished_files = 0;
    int current = 0; // the list index under way, 0 before the first
    std::uint64_t current_bytes = 0;
    bool current_open = false;
    int copied = 0;
    int not_copied = 0;
    bool cancelled = false;
    // Tells the copy under way to stop (the scope's cancel flag); set by Cancel.
    std::atomic<bool> stop{false};
    bool under_way_dropped = false; // the file under way when Cancel came was not copied
    std::string written_in_place;   // a folder whose copies take the weakest way
    std::string keeps_no_acls;      // a folder that took no ACL for a copy
    // The folders the copies went into: the target's path may lead to another one during
    // the run.
    std::optional<copies_per_folder> folders;
    std::string not_synced; // the first folder whose new names were not synced
    std::error_code not_synced_error;
    // Copies a stopped run left partial in the target folder before this run began.
    std::vector<std::string> incomplete;
    clock_type::time_point started;
    clock_type::time_point last_update;
    bool updated_once = false;
};

progress_line line;

// The longest the reading of the run's sizes goes on without letting the window's events
// run.
constexpr std::chrono::milliseconds sizes_read_between_yields{10};

std::uint64_t size_of(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::string files_text(int index, int files) {
    return "File " + count_text(index) + " of " + count_text(files);
}

std::string two_digits(long long value) {
    // Appended, not "0" + text: GCC 12 warns of an overlapping copy in the insert.
    return std::string(value < 10 ? "0" : "").append(std::to_string(value));
}

// Beyond 99 hours the guess says only that.
std::string duration_text(long long seconds) {
    const long long hours = seconds / 3600;
    if (hours > 99) {
        return "99+ h";
    }
    const long long minutes = seconds / 60 % 60;
    const std::string rest = two_digits(seconds % 60);
    if (hours > 0) {
        return std::to_string(hours) + ":" + two_digits(minutes) + ":" + rest;
    }
    return std::to_string(minutes) + ":" + rest;
}

std::string rate_text(double bytes_per_second) {
    const char* units[] = {"B/s", "kB/s", "MB/s", "GB/s"};
    int unit = 0;
    while (bytes_per_second >= 1000.0 && unit < 3) {
        bytes_per_second /= 1000.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, bytes_per_second < 100.0 ? "%.1f %s" : "%.0f %s",
                  bytes_per_second, units[unit]);
    return text;
}

std::string files_rate_text(double files_per_second) {
    char text[32];
    std::snprintf(text, sizeof text, files_per_second < 10.0 ? "%.1f files/s" : "%.0f files/s",
                  files_per_second);
    return text;
}

void progress_line::begin(const copy_progress_controls& shown) {
    controls.emplace(shown);
    // The list's element 0 is always empty: the files are the elements after it.
    files = va_var_FileList.exists() ? std::max(0, va_var_FileList.upper()) : 0;
    sizes.assign(static_cast<std::size_t>(files) + 1, 0);
    total_bytes = 0;
    finished_bytes = 0;
    finished_files = 0;
    current = 0;
    current_bytes = 0;
    current_open = false;
    copied = 0;
    not_copied = 0;
    cancelled = false;
    stop = false;
    under_way_dropped = false;
    written_in_place.clear();
    keeps_no_acls.clear();
    folders.emplace();
    not_synced.clear();
    not_synced_error.clear();
    incomplete = incomplete_copies_in(journal_folder_path(), va_str_Path_To);
    started = clock_type::now();
    updated_once = false;
}

// A stat of each of 100,000 files takes a few tenths of a second: the window's events run
// between pieces of the reading. A handler run meanwhile may change the list (Cancel clears
// the entries not started, a copy command run nested rebuilds it): each entry is read as it
// stands when its turn comes, and one no longer there counts 0 bytes.
void progress_line::read_sizes() {
    clock_type::time_point piece_started = clock_type::now();
    for (int index = 1; index <= files; ++index) {
        if (va_var_FileList.exists() && va_var_FileList.has(index)) {
            sizes[static_cast<std::size_t>(index)] = size_of(va_var_FileList[index]);
            total_bytes += sizes[static_cast<std::size_t>(index)];
        }
        if (clock_type::now() - piece_started >= sizes_read_between_yields) {
            yield();
            piece_started = clock_type::now();
        }
    }
}

void progress_line::way_chosen(const std::string& folder, copy_way way) {
    if (way == copy_way::in_place && written_in_place.empty()) {
        written_in_place = folder;
    }
}

void progress_line::acl_refused(const std::string& folder) {
    if (keeps_no_acls.empty()) {
        keeps_no_acls = folder;
    }
}

void progress_line::folder_not_synced(const std::string& folder, const std::error_code& error) {
    if (not_synced.empty()) {
        not_synced = folder;
        not_synced_error = error;
    }
}

void progress_line::file_started(const copy_progress& file) {
    if (file.file_count == 0) {
        return; // a Copy_OneFile outside this run
    }
    finish_file();
    current = file.file_index;
    current_bytes = 0;
    current_open = true;
    show(false);
}

void progress_line::bytes_done(const copy_progress& progress) {
    if (progress.file_count == 0) {
        return;
    }
    current = progress.file_index;
    current_bytes = progress.bytes_done;
    current_open = true;
    show(false);
}

void progress_line::name_taken(std::string_view, const std::string&, const std::string&) {
    ++copied;
    finish_file();
    show(false);
}

void progress_line::copy_named(const named_copy& copy) {
    if (folders) {
        folders->add(copy);
    }
    name_taken(copy.source, copy.folder, copy.name);
}

void progress_line::file_not_copied(std::string_view, const copy_failure& why, int) {
    if (why.cause == copy_cause::cancelled) {
        under_way_dropped = true;
    } else {
        ++not_copied;
    }
    finish_file();
    show(false);
}

// The file under way is done with, one way or the other: its bytes count as done.
void progress_line::finish_file() {
    if (!current_open) {
        return;
    }
    current_open = false;
    ++finished_files;
    if (current > 0 && current < static_cast<int>(sizes.size())) {
        finished_bytes += sizes[static_cast<std::size_t>(current)];
    }
    current_bytes = 0;
}

void progress_line::show(bool now) {
    if (!controls) {
        return;
    }
    const clock_type::time_point at = clock_type::now();
    if (!now && updated_once && at - last_update < progress_update_interval) {
        return;
    }
    last_update = at;
    updated_once = true;
    const int shown_index = std::max(current, 1);
    controls->files.set_Caption(files_text(std::min(shown_index, std::max(files, 1)), files));
    if (current > 0 && va_var_FileList.has(current)) {
        const std::string& source = va_var_FileList[current];
        controls->files.widget()->setToolTip(
            QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
    }
    const run_amounts run{finished_files, files, finished_bytes + current_bytes, total_bytes};
    controls->bar.set_progress(run_work(run.files_done, run.bytes_done),
                               run_work(run.files, run.bytes));
    controls->pace.set_Caption(cancelled ? std::string(stopping_text)
                                         : pace_text(at - started, run));
}

} // namespace

std::string run_summary(int files, int copied, int not_copied, const std::string& reason,
                        bool verified) {
    const int not_started = std::max(0, files - copied - not_copied);
    std::string text = (verified ? "Copied and verified " : "Copied ") + count_text(copied) +
                       " of " + count_text(files) + (files == 1 ? " file" : " files");
    if (not_copied > 0) {
        text += "; " + count_text(not_copied) + " not copied";
        if (!reason.empty()) {
            text += ": " + reason;
        }
    }
    if (not_started > 0) {
        text += "; " + count_text(not_started) + " not started";
    }
    return text + ".";
}

std::string cancelled_run_summary(int files, int copied, int not_copied, bool under_way_dropped,
                                  const std::string& reason) {
    const int not_started =
        std::max(0, files - copied - not_copied - static_cast<int>(under_way_dropped));
    std::string text = "Cancelled: copied " + count_text(copied) + " of " + count_text(files);
    if (not_copied > 0) {
        text += "; " + count_text(not_copied) + " not copied";
        if (!reason.empty()) {
            text += ": " + reason;
        }
    }
    if (under_way_dropped) {
        text += "; the file under way was not copied";
    }
    if (not_started > 0) {
        text += (under_way_dropped ? ", " : "; ") + count_text(not_started) + " not started";
    }
    return text + ".";
}

std::string weakest_way_text(const std::string& folder) {
    return "The file system of " + folder +
           " lets each copy be written only under its own name: a power cut during a copy "
           "leaves that copy partial.";
}

std::string not_synced_text(const std::string& folder, const std::error_code& error) {
    return "Could not sync the folder " + folder + ": " + error.message() +
           "; after a power cut its newest names may be missing.";
}

std::string acl_refused_text(const std::string& folder) {
    return "The file system of " + folder +
           " keeps no ACLs: a copy of a file with one has only its owning group's rights "
           "there.";
}

std::uint64_t run_work(int files, std::uint64_t bytes) {
    return bytes + static_cast<std::uint64_t>(std::max(files, 0)) * per_file_work;
}

std::string pace_text(std::chrono::steady_clock::duration elapsed, const run_amounts& run) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const std::uint64_t done = run_work(run.files_done, run.bytes_done);
    if (elapsed < pace_shown_after || seconds <= 0.0 || done == 0) {
        return {};
    }
    const std::uint64_t total = run_work(run.files, run.bytes);
    const double left =
        total > done ? static_cast<double>(total - done) * seconds / static_cast<double>(done)
                     : 0.0;
    // The rate of whatever has taken most of the time so far: the data, or the files.
    const bool data_led = run.bytes_done >= run_work(run.files_done, 0);
    const std::string rate = data_led
                                 ? rate_text(static_cast<double>(run.bytes_done) / seconds)
                                 : files_rate_text(static_cast<double>(run.files_done) / seconds);
    return rate + "\n" + duration_text(static_cast<long long>(left + 0.5)) + " left";
}

void cancel_copy_run() {
    if (!line.controls || line.cancelled) {
        return;
    }
    line.cancelled = true;
    line.stop = true; // the copy under way stops at its next piece and leaves nothing
    // The run passes over empty entries: the files after the one under way are not started.
    if (va_var_FileList.exists()) {
        for (int index = std::max(line.current + 1, 1); index <= va_var_FileList.upper(); ++index) {
            va_var_FileList[index].clear();
        }
    }
    // A disabled button hands its focus to the next control, a box where the next key
    // would change an option: the copy button takes it instead.
    copy_progress_controls& shown = *line.controls;
    if (shown.stop.widget()->hasFocus() && shown.focus_after != nullptr) {
        shown.focus_after->widget()->setFocus(Qt::OtherFocusReason);
    }
    shown.stop.set_Enabled(false);
    line.show(true);
}

copy_progress_shown::copy_progress_shown(const copy_progress_controls& controls) {
    if (line.runs++ > 0) {
        return;
    }
    line.begin(controls);
    controls.files.set_Caption("");
    controls.pace.set_Caption("");
    controls.bar.set_progress(0, 0);
    controls.stop.set_Enabled(true);
    for (control* shown : std::initializer_list<control*>{&controls.files, &controls.bar,
                                                          &controls.pace, &controls.stop}) {
        shown->set_Visible(true);
    }
    copy_scope_settings settings;
    settings.observer = &line;
    settings.cancelled = &line.stop;
    observing_.emplace(settings);
}

void copy_progress_shown::read_sizes() {
    if (observing_) {
        line.read_sizes();
    }
}

copy_progress_shown::~copy_progress_shown() {
    if (--line.runs > 0) {
        return;
    }
    observing_.reset();
    line.finish_file();
    const copy_progress_controls controls = *line.controls;
    line.controls.reset();
    // Cancel goes with the line: the focus it had goes to where the next run starts, not to
    // whatever control Qt would find next.
    if (controls.stop.widget()->hasFocus() && controls.focus_after != nullptr) {
        controls.focus_after->widget()->setFocus(Qt::OtherFocusReason);
    }
    for (control* shown : std::initializer_list<control*>{&controls.files, &controls.bar,
                                                          &controls.pace, &controls.stop}) {
        shown->set_Visible(false);
    }
    if (controls.show_summary) {
        const std::string reason =
            controls.not_copied_reason ? controls.not_copied_reason() : std::string();
        // The run's scopes are still installed: they say whether its copies were read back.
        const std::string counts =
            line.cancelled ? cancelled_run_summary(line.files, line.copied, line.not_copied,
                                                   line.under_way_dropped, reason)
                           : run_summary(line.files, line.copied, line.not_copied, reason,
                                         current_copy_options().verify);
        // A long reason (it may quote a name) gives up its middle, the counts stay whole.
        parted_text summary = text_with_paths(counts, {reason});
        const auto remark = [&summary](const std::string& text,
                                       const std::vector<std::string>& paths) {
            // Appended piece by piece: " " + text makes GCC 12 warn of an overlapping copy.
            const parted_text parts =
                text_with_paths(std::string(" ").append(text), paths, text_part::gives_way::at_end);
            summary.insert(summary.end(), parts.begin(), parts.end());
        };
        // What a power cut could take comes first: the copies are whole, some names not.
        if (!line.not_synced.empty()) {
            remark(not_synced_text(line.not_synced, line.not_synced_error), {line.not_synced});
        }
        if (!line.written_in_place.empty()) {
            remark(weakest_way_text(line.written_in_place), {line.written_in_place});
        }
        if (line.incomplete.size() == 1) {
            remark(std::string(line.incomplete.front())
                       .append(" ")
                       .append(incomplete_text)
                       .append("."),
                   {line.incomplete.front()});
        } else if (line.incomplete.size() > 1) {
            remark(count_text(static_cast<long long>(line.incomplete.size()))
                       .append(" copies in ")
                       .append(va_str_Path_To)
                       .append(" may be incomplete: the runs that wrote them were stopped."),
                   {va_str_Path_To});
        }
        if (line.folders && line.folders->folder_count() > 1) {
            remark(std::string("The target folder's path led to another folder during the run: ")
                       .append(line.folders->counts_text())
                       .append("."),
                   {});
        }
        if (!line.keeps_no_acls.empty()) {
            remark(acl_refused_text(line.keeps_no_acls), {line.keeps_no_acls});
        }
        controls.show_summary(summary);
    }
}

} // namespace brimtag
