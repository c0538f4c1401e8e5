// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prepared_copies.h"

#include "engine/verify_copy.h"
#include "platform/yield.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brimtag {
namespace {

// A slot's state. Its word also carries two marks: the run thread sleeps on it (whoever
// changes the state next wakes it), and the run dropped the job while a worker or a
// flusher held it (the holder then closes what it made).
enum slot : int {
    waiting = 0,  // offered, not started
    working = 1,  // a worker writes it
    done = 2,     // written (not yet on stable storage, when that is wanted)
    flushing = 3, // in a flush
    durable = 4,  // on stable storage
    dropped = 5,  // its turn passed or the run stopped: nobody works on it any more
};
constexpr int state_bits = 7;
constexpr int waited_on = 8;
constexpr int abandoned = 16;

int state_of(int word) {
    return word & state_bits;
}

// Files waiting to be closed are closed in batches, by a worker.
constexpr std::size_t close_batch = 16;

// Flushes at once: while one waits for its journal commit, the next group's data is
// already being written out.
constexpr int flushers = 3;

// The descriptors the flushers open at once to read files back: each the file again and
// its source.
constexpr int reading_back = 2 * flushers;

// The most files one flush takes without being asked for: a flush costs a journal commit
// whatever it holds, and the run asks for one anyway once it waits for a file. As many as
// a batch holds in flight: a group flushed before the run needs it pauses the names as
// long as one it asked for.
constexpr int largest_flush_group = 4096;

// How long the run waits for a worker before it lets the window's events through. Only
// the events are paced by it: the wait ends when the slot changes, and the sleep is the
// kernel's, measured on its own clock whatever the program's clock says.
constexpr long event_pause_ns = 15'000'000;

// Sleeps while the word holds `seen`, for at most the pause; false when the pause ran out.
bool sleep_on(std::atomic<int>& word, int seen) {
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    const timespec pause{0, event_pause_ns};
    const long answer = ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE,
                                  seen, &pause, nullptr, 0);
    return answer == 0 || errno != ETIMEDOUT;
}

void wake_sleeper(std::atomic<int>& word) {
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
              nullptr, 0);
}

} // namespace

struct prepared_copies::job {
    prepared_copy copy; // the worker's until the state says done, then the run's
    std::shared_ptr<const name_recipe> recipe; // how its names are made, if looked up
    std::uint64_t bytes = 0;                   // counted in bytes_ until taken or dropped
    std::atomic<int> word{0};                  // the slot's state and its marks

    // Moves the slot from the state `from` to `to`, keeping neither mark: false when the
    // run abandoned it first (or it is not in `from`). The run thread is woken if it
    // sleeps on the slot.
    bool advance(int from, int to) {
        int seen = word.load(std::memory_order_relaxed);
        for (;;) {
            if (state_of(seen) != from || (seen & abandoned) != 0) {
                return false;
            }
            if (word.compare_exchange_weak(seen, to, std::memory_order_acq_rel)) {
                if ((seen & waited_on) != 0) {
                    wake_sleeper(word);
                }
                return true;
            }
        }
    }
};

prepared_copies::prepared_copies(const overlap_limits& limits)
    : limits_(limits), flush_group_(static_cast<std::size_t>(
                           std::clamp(limits.descriptors, 1, largest_flush_group))) {
    for (int i = 0; i < limits_.workers; ++i) {
        threads_.emplace_back([this] { work(); });
    }
    if (limits_.workers > 0 && limits_.durable) {
        for (int i = 0; i < flushers; ++i) {
            threads_.emplace_back([this] { flush(); });
        }
    }
}

prepared_copies::~prepared_copies() {
    stop();
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    { const std::lock_guard<std::mutex> hold(flush_lock_); }
    work_wanted_.notify_all();
    flush_wanted_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    for (int fd : to_close_) {
        ::close(fd);
    }
}

std::shared_ptr<const overlap_folder> prepared_copies::open_folder(const std::string& path,
                                                                   bool watch_names) {
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto* folder = new overlap_folder{fd, path, info.st_dev, info.st_ino, nullptr};
    if (watch_names) {
        folder->watch = names_freed_watch::of_folder(fd);
    }
    // The watch holds a descriptor too.
    const int held = folder->watch ? 2 : 1;
    folders_ += held;
    count_descriptors(held);
    return std::shared_ptr<const overlap_folder>(folder, [this, held](const overlap_folder* gone) {
        ::close(gone->fd);
        folders_ -= held;
        count_descriptors(-held);
        delete gone;
    });
}

// Every worker may hold a source open besides the file it writes; every offer will hold
// its file until it is closed; a flusher reading a file back opens it again and its source.
int prepared_copies::reserved() const {
    return limits_.workers + folders_ + busy_abandoned_ + taken_open_ + being_closed_ +
           static_cast<int>(jobs_.size()) + static_cast<int>(to_close_.size()) +
           (limits_.verify ? reading_back : 0);
}

int prepared_copies::room() const {
    if (stopped_ || limits_.workers == 0) {
        return 0;
    }
    const std::lock_guard<std::mutex> hold(lock_);
    return std::max(0, limits_.descriptors - reserved());
}

void prepared_copies::offer(int index, const std::string& source,
                            const std::shared_ptr<const overlap_folder>& folder,
                            std::shared_ptr<const name_recipe> recipe) {
    if (stopped_) {
        return;
    }
    auto j = std::make_shared<job>();
    j->copy.index = index;
    j->copy.source = source;
    j->copy.folder = folder;
    if (folder->watch) {
        j->recipe = std::move(recipe);
    }
    jobs_.push_back(j);
    const std::lock_guard<std::mutex> hold(lock_);
    to_start_.push_back(std::move(j));
}

void prepared_copies::wake() {
    work_wanted_.notify_all();
}

void prepared_copies::request_flush() {
    {
        const std::lock_guard<std::mutex> hold(flush_lock_);
        flush_requested_ = true;
    }
    flush_wanted_.notify_one();
}

// On stable storage, or written where nothing more is to come (not durable, or no file was
// made).
bool prepared_copies::finished(const job& j) const {
    const int state = state_of(j.word.load(std::memory_order_acquire));
    return state == durable ||
           (state == done && (!limits_.durable || j.copy.answer != unnamed_answer::made));
}

// Until the slot is finished.
void prepared_copies::wait_for_turn(job& j) {
    bool flush_asked = false;
    for (;;) {
        const int seen = j.word.load(std::memory_order_acquire);
        if (finished(j)) {
            return;
        }
        if (state_of(seen) == done && !flush_asked) {
            flush_asked = true; // the run waits for it: flush what is done now
            request_flush();
        }
        int marked = seen;
        if ((seen & waited_on) == 0 &&
            !j.word.compare_exchange_strong(marked, seen | waited_on, std::memory_order_acq_rel)) {
            continue; // changed meanwhile: look again
        }
        if (!sleep_on(j.word, seen | waited_on)) {
            yield();
        }
    }
}

std::optional<prepared_copy> prepared_copies::take(int index) {
    while (!jobs_.empty() && jobs_.front()->copy.index < index) {
        drop(*jobs_.front());
        jobs_.pop_front();
    }
    if (jobs_.empty() || jobs_.front()->copy.index != index) {
        return std::nullopt;
    }
    const std::shared_ptr<job> j = jobs_.front();
    const bool waits = !finished(*j);
    const auto wait_start =
        waits ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    wait_for_turn(*j);
    if (waits) {
        waited_ns_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - wait_start)
                          .count();
    }
    jobs_.pop_front();
    release_bytes(*j);
    j->copy.durable = state_of(j->word.load(std::memory_order_acquire)) == durable;
    j->word.store(dropped, std::memory_order_relaxed); // the run's now, and nobody else's
    if (j->copy.made.fd >= 0) {
        ++taken_open_;
    }
    prepared_copy taken = std::move(j->copy);
    return taken;
}

void prepared_copies::close_later(int fd) {
    bool wake_one = false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (taken_open_ > 0) {
            --taken_open_;
        }
        to_close_.push_back(fd);
        wake_one = to_close_.size() >= close_batch;
    }
    if (wake_one) {
        work_wanted_.notify_one();
    }
}

void prepared_copies::release_bytes(job& j) {
    if (j.bytes == 0) {
        return;
    }
    const auto limit = static_cast<std::int64_t>(limits_.bytes);
    const std::int64_t before = bytes_.fetch_sub(static_cast<std::int64_t>(j.bytes));
    j.bytes = 0;
    if (before >= limit && bytes_ < limit) {
        { const std::lock_guard<std::mutex> hold(lock_); }
        work_wanted_.notify_all();
    }
}

// A job whose turn has passed, by the run thread: one not started is never started, one
// finished has its file closed, and one a worker or flusher holds is left to the holder.
void prepared_copies::drop(job& j) {
    int seen = j.word.load(std::memory_order_acquire);
    for (;;) {
        const int state = state_of(seen);
        if (state == working || state == flushing) {
            ++busy_abandoned_;
            if (j.word.compare_exchange_weak(seen, seen | abandoned, std::memory_order_acq_rel)) {
                return;
            }
            --busy_abandoned_;
            continue;
        }
        if (j.word.compare_exchange_weak(seen, dropped, std::memory_order_acq_rel)) {
            break;
        }
    }
    // Waiting, done, durable or dropped before: nobody else touches it any more.
    release_bytes(j);
    if (j.copy.made.fd >= 0) {
        const std::lock_guard<std::mutex> hold(lock_);
        to_close_.push_back(j.copy.made.fd);
        j.copy.made.fd = -1;
    }
}

void prepared_copies::release_abandoned(job& j) {
    if (j.copy.made.fd >= 0) {
        ::close(j.copy.made.fd);
        j.copy.made.fd = -1;
        count_descriptors(-1);
    }
    j.word.store(dropped, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        --busy_abandoned_;
    }
    quiet_.notify_all();
}

bool prepared_copies::stop() {
    const bool had_any = !jobs_.empty() || busy_abandoned_ > 0;
    stopped_ = true;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        to_start_.clear();
    }
    for (const std::shared_ptr<job>& j : jobs_) {
        drop(*j);
    }
    jobs_.clear();
    // The space the prepared files held must be free again before the run goes on.
    std::unique_lock<std::mutex> hold(lock_);
    close_waiting(hold);
    quiet_.wait(hold, [&] { return busy_abandoned_ == 0; });
    return had_any;
}

// The files are closed without the lock, but still count as reserved until they are.
void prepared_copies::close_waiting(std::unique_lock<std::mutex>& hold) {
    std::vector<int> closing;
    closing.swap(to_close_);
    const int count = static_cast<int>(closing.size());
    being_closed_ += count;
    hold.unlock();
    for (int fd : closing) {
        ::close(fd);
    }
    hold.lock();
    being_closed_ -= count;
    count_descriptors(-count);
}

int prepared_copies::peak_descriptors() const {
    return peak_;
}

void prepared_copies::count_descriptors(int change) {
    const int now = descriptors_ += change;
    int peak = peak_;
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
}

void prepared_copies::work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        work_wanted_.wait(hold, [&] {
            return ending_ || !to_close_.empty() ||
                   (!to_start_.empty() && bytes_ < static_cast<std::int64_t>(limits_.bytes));
        });
        if (!to_close_.empty()) {
            close_waiting(hold);
            continue;
        }
        if (ending_) {
            return;
        }
        const std::shared_ptr<job> next = std::move(to_start_.front());
        to_start_.pop_front();
        hold.unlock();
        if (next->advance(waiting, working)) {
            count_descriptors(2); // the source and the file written
            unnamed_copy made;
            std::error_code error;
            const unnamed_answer answer =
                write_unnamed_copy(next->copy.source, next->copy.folder->fd, limits_.largest,
                                   limits_.durable, made, error);
            count_descriptors(answer == unnamed_answer::made ? -1 : -2);
            // The names are looked up once the file is written: the later the look-up, the
            // less can have changed by the entry's turn.
            if (next->recipe && look_up_names_.load(std::memory_order_relaxed)) {
                next->copy.taken =
                    look_up_taken_names(next->copy.source, *next->recipe, next->copy.folder->fd,
                                        *next->copy.folder->watch);
            }
            finish_work(next, answer, made, error);
        }
        hold.lock();
    }
}

void prepared_copies::finish_work(const std::shared_ptr<job>& j, unnamed_answer answer,
                                  const unnamed_copy& made, const std::error_code& error) {
    j->copy.answer = answer;
    j->copy.made = made;
    j->copy.error = error;
    const bool kept = answer == unnamed_answer::made;
    if (kept) {
        j->bytes = static_cast<std::uint64_t>(made.source.st_size);
        bytes_ += static_cast<std::int64_t>(j->bytes);
    }
    if (kept && limits_.durable) {
        // Listed before it is marked done: a file the run finds done is always where the
        // flush it asks for looks.
        bool group_full = false;
        {
            const std::lock_guard<std::mutex> hold(flush_lock_);
            to_flush_.push_back(j);
            group_full = to_flush_.size() >= flush_group_;
        }
        if (group_full) {
            flush_wanted_.notify_one();
        }
    }
    if (!j->advance(working, done)) {
        // Abandoned while it was written: its turn has passed.
        if (kept) {
            bytes_ -= static_cast<std::int64_t>(j->bytes);
            j->bytes = 0;
        }
        release_abandoned(*j);
    }
}

// A flusher: every file done and not yet in a flush goes to stable storage in one group,
// by one syncfs: an fsync of each file would cost a flush of the disk's cache each, while
// syncfs writes them all and commits the journal and flushes once.
void prepared_copies::flush() {
    for (;;) {
        std::vector<std::shared_ptr<job>> group;
        {
            std::unique_lock<std::mutex> hold(flush_lock_);
            // A flush costs a journal commit whatever it holds: wait until the run needs
            // one of the files, or a group's worth is done. Files flushed and waiting to be
            // read back come first: the run waits for them.
            flush_wanted_.wait(hold, [&] {
                return ending_ || !to_read_back_.empty() ||
                       (!to_flush_.empty() &&
                        (flush_requested_ || to_flush_.size() >= flush_group_));
            });
            if (ending_) {
                return;
            }
            if (!to_read_back_.empty()) {
                const std::shared_ptr<job> next = std::move(to_read_back_.front());
                to_read_back_.pop_front();
                hold.unlock();
                read_back(*next);
                hand_over(*next, 0);
                continue;
            }
            flush_requested_ = false;
            group.swap(to_flush_);
        }
        // Only the files still waiting: one whose turn passed meanwhile is no longer ours,
        // and one whose worker is about to mark it done waits for the next group.
        std::vector<std::shared_ptr<job>> not_yet;
        std::erase_if(group, [&](const std::shared_ptr<job>& j) {
            int seen = j->word.load(std::memory_order_acquire);
            for (;;) {
                if (state_of(seen) == working && (seen & abandoned) == 0) {
                    not_yet.push_back(j);
                    return true;
                }
                if (state_of(seen) != done) {
                    return true;
                }
                // The mark of a run waiting on it stays: the end of the flush wakes it.
                if (j->word.compare_exchange_weak(seen, flushing | (seen & waited_on),
                                                  std::memory_order_acq_rel)) {
                    return false;
                }
            }
        });
        if (!not_yet.empty()) {
            const std::lock_guard<std::mutex> hold(flush_lock_);
            to_flush_.insert(to_flush_.end(), not_yet.begin(), not_yet.end());
        }
        // In list order: the run takes the files one by one in that order, and each is
        // handed over on its own, as soon as it is read back.
        std::sort(group.begin(), group.end(),
                  [](const std::shared_ptr<job>& a, const std::shared_ptr<job>& b) {
                      return a->copy.index < b->copy.index;
                  });
        // A name given once the listeners were told would be committed without its record:
        // the run gives none until the flush is done.
        std::unique_lock<std::mutex> names_held;
        if (!group.empty() && !limits_.before_names_durable.empty()) {
            names_held = std::unique_lock<std::mutex>(names_lock_);
            tell_names_to_become_durable(limits_.before_names_durable);
        }
        // One syncfs for each file system the group was written to (the target may have
        // moved to another during the run).
        std::vector<int> errors(group.size(), 0);
        std::vector<std::pair<dev_t, int>> synced;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const dev_t device = group[i]->copy.folder->device;
            auto found = std::find_if(synced.begin(), synced.end(),
                                      [&](const auto& s) { return s.first == device; });
            if (found == synced.end()) {
                const int error = ::syncfs(group[i]->copy.made.fd) == 0 ? 0 : errno;
                found = synced.insert(synced.end(), {device, error});
            }
            errors[i] = found->second;
        }
        if (names_held.owns_lock()) {
            names_held.unlock();
        }
        // The files to read back are shared out among the flushers, so that several reads
        // wait for the device at once; this one reads the first.
        std::shared_ptr<job> first;
        std::size_t to_share = 0;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (errors[i] != 0 || !limits_.verify) {
                hand_over(*group[i], errors[i]);
            } else if (!first) {
                first = group[i];
            } else {
                group[to_share++] = group[i];
            }
        }
        if (to_share > 0) {
            {
                const std::lock_guard<std::mutex> hold(flush_lock_);
                to_read_back_.insert(to_read_back_.end(), group.begin(),
                                     group.begin() + static_cast<std::ptrdiff_t>(to_share));
            }
            flush_wanted_.notify_all();
        }
        if (first) {
            read_back(*first);
            hand_over(*first, 0);
        }
    }
}

std::unique_lock<std::mutex> prepared_copies::giving_name() {
    return limits_.before_names_durable.empty() ? std::unique_lock<std::mutex>()
                                                : std::unique_lock<std::mutex>(names_lock_);
}

// A file of a flushed group, read from the device and compared with its source, unless
// its turn has passed meanwhile: the run no longer wants it.
void prepared_copies::read_back(job& j) {
    if ((j.word.load(std::memory_order_acquire) & abandoned) != 0) {
        return;
    }
    count_descriptors(2);
    j.copy.differs = verify_copy(j.copy.made.fd, j.copy.source, verify_pace::quiet);
    count_descriptors(-2);
    j.copy.read_back = true;
}

// A file out of its flush (and read back, when that is wanted) to the run: on stable
// storage, or failed with the flush's error. One abandoned meanwhile is let go of here.
void prepared_copies::hand_over(job& j, int error) {
    if (error != 0) {
        j.copy.answer = unnamed_answer::failed;
        j.copy.error = std::error_code(error, std::system_category());
    }
    const int fd = j.copy.made.fd;
    if (error != 0) {
        j.copy.made.fd = -1;
    }
    if (!j.advance(flushing, durable)) {
        j.copy.made.fd = fd;
        release_abandoned(j);
    } else if (error != 0) {
        const std::lock_guard<std::mutex> hold(lock_);
        to_close_.push_back(fd);
    }
}

} // namespace brimtag
