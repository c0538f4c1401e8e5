// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copies written ahead of their turn. While the thread of the run takes names strictly in
// list order, worker threads write the data of the next entries into unnamed files of the
// target folder; at its turn an entry takes the file prepared for it, or is copied as
// ever when there is none or it no longer fits. Nothing here decides a name: an unnamed
// file is invisible until the run links it, and the system drops it when the process ends.
//
// What is in flight is bounded in files, descriptors and bytes (only files up to `largest`
// are prepared), so memory and descriptors stay flat however long the list.
//
// Each offer is a slot with a state of its own, an atomic word. Workers take the next
// offer from a queue in order (a pop, never a scan) and hand it back by changing its state;
// the run thread waits on the slot of its turn alone, sleeping on that word (a futex), and
// a worker or flusher wakes it only when it marked the slot as waited on. A flush is asked
// for the moment the run waits on a copy that is written but not yet flushed. Nothing here
// waits for time to pass: the only timeout lets the window's events through while the run
// waits, and the wait ends by the change it waits for, whatever the clock says.
//
// Verified copies are read back by the flushers: right after its group's flush, each file
// is read from the device and compared with its source, in list order, several at once, and
// handed over on its own, so that the run names one file while the next are still read.

#include "engine/copy_failure.h"
#include "engine/durable_names.h"
#include "engine/safe_copy.h"
#include "engine/taken_names.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <thread>
#include <vector>

namespace brimtag {

struct overlap_limits {
    // Worker threads; 0 copies every entry at its turn, one by one.
    int workers = 0;
    // Descriptors the overlap may hold at once: folders, sources being read, prepared
    // files and files waiting to be closed.
    int descriptors = 64;
    // Larger files are copied at their turn, one at a time, with their progress reports.
    std::uint64_t largest = 0;
    // Bytes written ahead and not yet taken: no worker starts another file beyond this.
    std::uint64_t bytes = 0;
    // A prepared file is on stable storage before the run may give it a name; the files
    // done meanwhile share one flush.
    bool durable = true;
    // Each prepared file is read back from the disk and compared with its source
    // (engine/verify_copy.h) right after its flush, by the thread that flushed it, while
    // the run names the files before it. Wants durable.
    bool verify = false;
    // Told before each flush (engine/durable_names.h), by the flusher: a flush commits the
    // whole file system, with the names the run gave so far.
    std::vector<durable_names_listener*> before_names_durable;
};

// The folder the copies of an offer are written into, held open by a descriptor of its
// own, with the identity it had when opened, and the watch for names freed in it, where
// there is one (engine/taken_names.h).
struct overlap_folder {
    int fd = -1;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    std::shared_ptr<names_freed_watch> watch;
};

// What the work on one entry gave.
struct prepared_copy {
    int index = 0;
    std::string source;
    std::shared_ptr<const overlap_folder> folder;
    unnamed_answer answer = unnamed_answer::failed;
    unnamed_copy made;
    std::error_code error;
    bool durable = false; // on stable storage
    // Read back once on stable storage (overlap_limits::verify); `differs` then says why it
    // does not hold its source's bytes, and is empty when it does.
    bool read_back = false;
    std::optional<copy_failure> differs;
    // The names of the entry found taken in the folder when it was written, where the
    // offer came with a recipe and the folder has a watch.
    taken_names taken;
};

class prepared_copies {
public:
    explicit prepared_copies(const overlap_limits& limits);
    ~prepared_copies(); // discards what was not taken, then ends the workers
    prepared_copies(const prepared_copies&) = delete;
    prepared_copies& operator=(const prepared_copies&) = delete;

    // Opens a folder for offers, counted against the descriptors; nothing when the path
    // is no folder. `watch_names`: with a watch for names freed in it, where one can be
    // set up.
    std::shared_ptr<const overlap_folder> open_folder(const std::string& path, bool watch_names);

    // How many more entries may be offered now; 0 once stopped.
    int room() const;
    // Offers an entry after every earlier offer (indices rise); wake() sets them going.
    // With a recipe, and a folder with a watch, the worker also looks up which of the
    // names the entry's search tries are taken.
    void offer(int index, const std::string& source,
               const std::shared_ptr<const overlap_folder>& folder,
               std::shared_ptr<const name_recipe> recipe = nullptr);
    void wake();
    // Whether the workers look up the names of the offers that came with a recipe, from
    // the next one they start: worth it only while the entries' names are taken, since the
    // look-up of a free name waits for the folder as the links of the run do.
    void look_up_names(bool wanted) { look_up_names_.store(wanted, std::memory_order_relaxed); }

    // The work on that entry once it is done (and, when durable, on stable storage);
    // nothing when it was never offered. Offers of earlier entries are discarded: their
    // turn has passed. While waiting, the window's events are let through.
    std::optional<prepared_copy> take(int index);

    // A prepared file the run is done with: a worker closes it.
    void close_later(int fd); // every file take() gave comes back here

    // Discards every offer and every prepared file, waits for the work under way and
    // takes no more offers: the run goes on one by one. False when nothing was in flight.
    bool stop();

    // Held while the run gives a name: no flush told to the listeners of
    // overlap_limits::before_names_durable starts meanwhile. Empty without listeners.
    std::unique_lock<std::mutex> giving_name();

    // The most descriptors the overlap held at once.
    int peak_descriptors() const;
    // How long take() waited for work not yet done, in all.
    std::int64_t waited_ns() const { return waited_ns_; }

private:
    struct job;

    void work();
    void flush();
    void read_back(job& j);
    void hand_over(job& j, int error);
    void finish_work(const std::shared_ptr<job>& j, unnamed_answer answer, const unnamed_copy& made,
                     const std::error_code& error);
    bool finished(const job& j) const;
    void wait_for_turn(job& j);
    void request_flush();
    void drop(job& j);
    void release_bytes(job& j);
    void release_abandoned(job& j); // by a worker or flusher that finds its job abandoned
    void count_descriptors(int change);
    int reserved() const;                                   // with lock_ held
    void close_waiting(std::unique_lock<std::mutex>& hold); // with lock_ held

    const overlap_limits limits_;
    // The offers in list order, the run thread's alone: nothing but that thread reads it.
    std::deque<std::shared_ptr<job>> jobs_;
    // What the workers share: the offers not yet started and the files to close.
    mutable std::mutex lock_;
    std::condition_variable work_wanted_; // workers: an offer, room for bytes, files to close
    std::condition_variable quiet_;       // stop(): the abandoned jobs are let go of
    std::deque<std::shared_ptr<job>> to_start_;
    std::vector<int> to_close_;
    int being_closed_ = 0; // out of to_close_, their close() under way
    // What the flushers share: the files written and not yet in a flush.
    std::mutex flush_lock_;
    // The run giving a name, or a flush with the listeners told before it.
    std::mutex names_lock_;
    std::condition_variable flush_wanted_;
    std::vector<std::shared_ptr<job>> to_flush_;
    std::deque<std::shared_ptr<job>> to_read_back_; // flushed, in list order
    bool flush_requested_ = false;
    const std::size_t flush_group_; // files done that are flushed without being asked for
    // Counted without a lock.
    std::atomic<int> folders_{0};
    std::atomic<int> descriptors_{0};
    std::atomic<int> peak_{0};
    std::atomic<int> busy_abandoned_{0}; // dropped while a worker or flusher holds them
    std::atomic<int> taken_open_{0};     // prepared files taken by the run, not yet back
    std::atomic<std::int64_t> bytes_{0}; // the data of the prepared files not yet taken
    std::atomic<bool> stopped_{false};
    std::atomic<bool> look_up_names_{true};
    std::atomic<bool> ending_{false};
    std::int64_t waited_ns_ = 0; // the run thread's alone
    std::vector<std::thread> threads_;
};

} // namespace brimtag
