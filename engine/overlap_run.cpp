// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/overlap_run.h"

#include "engine/copy_chunk.h"
#include "engine/copy_events.h"
#include "engine/copy_failure.h"
#include "engine/durable_names.h"
#include "engine/name_search.h"
#include "platform/descriptor_table.h"
#include "platform/sync_folder.h"
#include "platform/unique_fd.h"
#include "state/mod_brimtag.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace brimtag {
namespace {

// The descriptors the runs under way have taken: a run started by a handler while another
// waits shares the same quarter of the limit.
std::atomic<int> descriptors_of_runs{0};

// As many descriptors in flight as the run may hold, and never more than what the runs
// under way leave of a quarter of the process's limit, so that a low limit still leaves
// the rest of the program its share. Small files need many in flight: their flushes are
// grouped by what is in flight, and each group costs a journal commit whatever its size.
int take_descriptors(int allowed) {
    struct rlimit limit {};
    rlim_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        soft = limit.rlim_cur;
    }
    const int quarter = static_cast<int>(std::min<rlim_t>(soft / 4, 1 << 20));
    int taken = descriptors_of_runs.load();
    int bound = 0;
    do {
        bound = std::clamp(quarter - taken, 0, std::max(allowed, 0));
    } while (!descriptors_of_runs.compare_exchange_weak(taken, taken + bound));
    return bound;
}

// The source at its turn is the file whose data was read: same file, same size, not
// written or changed since.
bool same_source(const struct stat& read, const struct stat& now) {
    return read.st_dev == now.st_dev && read.st_ino == now.st_ino && read.st_size == now.st_size &&
           read.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           read.st_mtim.tv_nsec == now.st_mtim.tv_nsec &&
           read.st_ctim.tv_sec == now.st_ctim.tv_sec && read.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

// How the workers make the names the entries' searches will try, as the options stand now,
// where the folder has a watch; a search whose options differ by its turn composes other
// names, which no look-up answers for.
std::shared_ptr<const name_recipe> recipe_of(const copy_options& options,
                                             const overlap_folder& folder) {
    if (!folder.watch || options.naming.type == add_text_type::date_time) {
        return nullptr;
    }
    std::optional<std::vector<std::string>> symbols = counter_symbols(options.naming.type, [] {});
    if (!symbols) {
        return nullptr;
    }
    return std::make_shared<const name_recipe>(
        name_recipe{options.naming, options.figure, std::move(*symbols)});
}

std::int64_t clock_ns(clockid_t clock) {
    struct timespec now {};
    ::clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The folder at that path put on stable storage; the observers hear of a failure.
void sync_named_folder(const std::string& path) {
    const unique_fd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::error_code error = folder.is_open() ? sync_folder(folder.get())
                                                   : std::error_code(errno, std::system_category());
    if (error) {
        copy_events({}, 0, 0).folder_not_synced(path, error);
    }
}

} // namespace

overlap_run::overlap_run(const copy_options& options)
    : durable_(options.durable), started_ns_(clock_ns(CLOCK_MONOTONIC)),
      started_cpu_ns_(clock_ns(CLOCK_THREAD_CPUTIME_ID)),
      descriptors_(take_descriptors(options.descriptors)), report_to_(options.stats) {
    const int bound = descriptors_;
    // The folder and at least one prepared file besides what each worker holds.
    const int wanted =
        options.workers_by_default
            ? copy_workers_for(options.target_folder, options.workers, options.durable)
            : options.workers;
    const int workers = std::min(wanted, (bound - 2) / 2);
    stats_.descriptors = bound;
    if (workers <= 0) {
        return;
    }
    overlap_limits limits;
    limits.workers = workers;
    limits.descriptors = bound;
    limits.largest = copy_chunk_size;
    limits.bytes = std::uint64_t{64} << 20;
    // A copy to be read back from the disk must be on it first, also in a run without
    // flushes: the flushers then flush it and read it back while the run names others.
    limits.verify = options.verify;
    limits.durable = durable_ || options.verify;
    // Each flush commits the names given before it: their record is synced first.
    if (durable_) {
        limits.before_names_durable = durable_names_listeners();
    }
    // Grown to the run's size before the workers start, so that no open of theirs waits
    // for the table to grow (platform/descriptor_table.h).
    reserve_descriptor_table(bound + 2 * workers + 8);
    pool_ = std::make_unique<prepared_copies>(limits);
    workers_ = workers;
    refill_ = std::max(1, (bound - workers - 1) / 2);
    stats_.workers = workers;
}

overlap_run::~overlap_run() {
    if (pool_) {
        if (prepared_) {
            pool_->close_later(prepared_->made.fd);
            prepared_.reset();
        }
        folder_.reset();
        pool_->stop();
        stats_.peak_descriptors = pool_->peak_descriptors();
        stats_.waited_ns = pool_->waited_ns();
        stats_.names_known_taken = known_.skipped();
        pool_.reset();
    }
    descriptors_of_runs -= descriptors_;
    if (durable_ && !named_folders_.empty()) {
        tell_names_to_become_durable();
        for (const std::string& path : named_folders_) {
            sync_named_folder(path);
        }
    }
    stats_.run_ns = clock_ns(CLOCK_MONOTONIC) - started_ns_;
    stats_.run_thread_cpu_ns = clock_ns(CLOCK_THREAD_CPUTIME_ID) - started_cpu_ns_;
    if (report_to_ != nullptr) {
        *report_to_ = stats_;
    }
}

void overlap_run::look_ahead(int index, int upper) {
    if (!pool_) {
        return;
    }
    // Refilled when half is free, so that the workers are woken together and not once a
    // file, and the files done meanwhile make groups that share one flush.
    if (pool_->room() < refill_) {
        return;
    }
    // Only the unnamed way runs ahead: a hidden name is written at its turn.
    const copy_options options = current_copy_options();
    const std::string& to = options.target_folder;
    if (options.strongest_way != copy_way::unnamed_file || to.empty() || to == unsupported_) {
        return;
    }
    if (!folder_ || folder_->path != to) {
        folder_ = pool_->open_folder(to, options.naming.type != add_text_type::date_time);
        if (!folder_) {
            return;
        }
    }
    int room = pool_->room(); // the folder's descriptor counts too
    // The entry at hand too, the first time: its copy then shares the flush of the others.
    int next = std::max(offered_upto_ + 1, index);
    bool offered = false;
    std::shared_ptr<const name_recipe> recipe;
    for (; next <= upper && room > 0 && va_var_FileList.has(next); ++next) {
        const std::string& path = va_var_FileList[next];
        if (!path.empty()) {
            if (!offered) {
                recipe = recipe_of(options, *folder_);
            }
            pool_->offer(next, path, folder_, recipe);
            --room;
            offered = true;
        }
    }
    offered_upto_ = next - 1;
    if (offered) {
        pool_->wake();
    }
}

run_turn& overlap_run::turn(int index, const std::string& source, const struct stat& info) {
    if (!pool_) {
        return *this;
    }
    if (prepared_) {
        // The last turn's copy never asked for it.
        pool_->close_later(prepared_->made.fd);
        prepared_.reset();
    }
    known_.clear();
    // The workers look names up while the last search found any taken.
    if (attempts_ > 0) {
        pool_->look_up_names(attempts_ > 1);
        attempts_ = 0;
    }
    std::optional<prepared_copy> prepared = pool_->take(index);
    if (!prepared) {
        return *this;
    }
    // The names found taken hold for this entry's search whatever became of its copy:
    // each is known by its name and its folder.
    if (!prepared->taken.names.empty()) {
        known_.hold(std::move(prepared->taken), prepared->folder->watch, prepared->folder->device,
                    prepared->folder->inode);
    }
    switch (prepared->answer) {
    case unnamed_answer::made:
        if (prepared->source == source && same_source(prepared->made.source, info)) {
            prepared_ = std::move(prepared);
        } else {
            pool_->close_later(prepared->made.fd); // the entry changed since: copied afresh
        }
        break;
    case unnamed_answer::unsupported:
        unsupported_ = prepared->folder->path;
        break;
    case unnamed_answer::failed:
        // The prepared files ahead hold space that a copy one by one would have had.
        if (no_space_left(prepared->error)) {
            pool_->stop();
        }
        break;
    case unnamed_answer::not_regular:
    case unnamed_answer::at_its_turn:
        break;
    }
    return *this;
}

std::optional<prepared_copy> overlap_run::take_prepared() {
    std::optional<prepared_copy> taken = std::move(prepared_);
    prepared_.reset();
    return taken;
}

std::unique_lock<std::mutex> overlap_run::giving_name() {
    return pool_ ? pool_->giving_name() : std::unique_lock<std::mutex>();
}

void overlap_run::named(const target_folder& folder) {
    if (std::find(named_folders_.begin(), named_folders_.end(), folder.path()) ==
        named_folders_.end()) {
        named_folders_.push_back(folder.path());
    }
}

bool overlap_run::out_of_space() {
    return pool_ && pool_->stop();
}

void overlap_run::close_prepared(int fd) {
    if (pool_) {
        pool_->close_later(fd);
    } else {
        ::close(fd);
    }
}

} // namespace brimtag
