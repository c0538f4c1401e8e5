// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prepared_copies.h"

#include "platform/yield.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

struct prepared_copies::job {
    prepared_copy copy;
    std::uint64_t bytes = 0; // counted in bytes_ until taken or dropped
    job_state state = job_state::waiting;
    bool abandoned = false;
};

namespace {

// Files waiting to be closed are closed in batches, by a worker.
constexpr std::size_t close_batch = 16;

// Flushes at once: while one waits for its journal commit, the next group's data is
// already being written out.
constexpr int flushers = 3;

// How long the run waits for a worker before it lets the window's events through.
constexpr std::chrono::milliseconds event_pause{15};

} // namespace

prepared_copies::prepared_copies(const overlap_limits& limits)
    : limits_(limits), flush_group_(static_cast<std::size_t>(std::max(1, limits.descriptors / 8))) {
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
        std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    work_wanted_.notify_all();
    flush_wanted_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
    for (int fd : to_close_) {
        ::close(fd);
    }
}

std::shared_ptr<const overlap_folder> prepared_copies::open_folder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return nullptr;
    }
    ++folders_;
    count_descriptors(1);
    auto* folder = new overlap_folder{fd, path, info.st_dev, info.st_ino};
    return std::shared_ptr<const overlap_folder>(folder, [this](const overlap_folder* gone) {
        ::close(gone->fd);
        --folders_;
        count_descriptors(-1);
        delete gone;
    });
}

// Every worker may hold a source open besides the file it writes; every offer will hold
// its file until it is closed.
int prepared_copies::reserved() const {
    return limits_.workers + folders_ + busy_abandoned_ + taken_open_ + being_closed_ +
           static_cast<int>(jobs_.size()) + static_cast<int>(to_close_.size());
}

int prepared_copies::room() const {
    std::lock_guard<std::mutex> hold(lock_);
    if (stopped_ || limits_.workers == 0) {
        return 0;
    }
    return std::max(0, limits_.descriptors - reserved());
}

void prepared_copies::offer(int index, const std::string& source,
                            const std::shared_ptr<const overlap_folder>& folder) {
    auto j = std::make_shared<job>();
    j->copy.index = index;
    j->copy.source = source;
    j->copy.folder = folder;
    std::lock_guard<std::mutex> hold(lock_);
    if (!stopped_) {
        jobs_.push_back(std::move(j));
    }
}

void prepared_copies::wake() {
    work_wanted_.notify_all();
}

bool prepared_copies::job_finished(const job& j) const {
    if (j.state == job_state::durable) {
        return true;
    }
    if (j.state != job_state::done) {
        return false;
    }
    return !limits_.durable || j.copy.answer != unnamed_answer::made;
}

std::optional<prepared_copy> prepared_copies::take(int index) {
    std::unique_lock<std::mutex> hold(lock_);
    while (!jobs_.empty() && jobs_.front()->copy.index < index) {
        drop(jobs_.front());
        jobs_.pop_front();
    }
    if (jobs_.empty() || jobs_.front()->copy.index != index) {
        return std::nullopt;
    }
    const std::shared_ptr<job> j = jobs_.front();
    const bool waits = !job_finished(*j);
    const auto wait_start =
        waits ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    while (!job_finished(*j)) {
        if (j->state == job_state::done && !flush_requested_) {
            flush_requested_ = true; // the run waits for it: flush what is done now
            flush_wanted_.notify_one();
        }
        if (!job_done_.wait_for(hold, event_pause, [&] { return job_finished(*j); })) {
            hold.unlock();
            yield();
            hold.lock();
        }
    }
    if (waits) {
        waited_ns_ += std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - wait_start)
                          .count();
    }
    jobs_.pop_front();
    release_bytes(*j);
    j->copy.durable = j->state == job_state::durable;
    if (j->copy.made.fd >= 0) {
        ++taken_open_;
    }
    prepared_copy taken = std::move(j->copy);
    return taken;
}

void prepared_copies::close_later(int fd) {
    bool wake_one = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        taken_open_ = std::max(0, taken_open_ - 1);
        to_close_.push_back(fd);
        wake_one = to_close_.size() >= close_batch;
    }
    if (wake_one) {
        work_wanted_.notify_one();
    }
}

void prepared_copies::release_bytes(job& j) {
    const bool was_full = bytes_ >= limits_.bytes;
    bytes_ -= j.bytes;
    j.bytes = 0;
    if (was_full && bytes_ < limits_.bytes) {
        work_wanted_.notify_all();
    }
}

void prepared_copies::drop(const std::shared_ptr<job>& j) {
    release_bytes(*j);
    if (j->state == job_state::working || j->state == job_state::flushing) {
        j->abandoned = true; // its holder closes what it made
        ++busy_abandoned_;
        return;
    }
    if (j->copy.made.fd >= 0) {
        to_close_.push_back(j->copy.made.fd);
        j->copy.made.fd = -1;
    }
}

bool prepared_copies::stop() {
    std::unique_lock<std::mutex> hold(lock_);
    const bool had_any = !jobs_.empty() || busy_abandoned_ > 0;
    stopped_ = true;
    for (const std::shared_ptr<job>& j : jobs_) {
        drop(j);
    }
    jobs_.clear();
    // The space the prepared files held must be free again before the run goes on.
    close_waiting(hold);
    job_done_.wait(hold, [&] { return busy_abandoned_ == 0; });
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
        std::shared_ptr<job> next;
        work_wanted_.wait(hold, [&] {
            if (ending_ || !to_close_.empty()) {
                return true;
            }
            if (bytes_ >= limits_.bytes) {
                return false;
            }
            for (const std::shared_ptr<job>& j : jobs_) {
                if (j->state == job_state::waiting) {
                    next = j;
                    return true;
                }
            }
            return false;
        });
        if (!to_close_.empty()) {
            close_waiting(hold);
            job_done_.notify_all(); // room for more offers
            continue;
        }
        if (ending_) {
            return;
        }
        next->state = job_state::working;
        count_descriptors(2); // the source and the file written
        const std::string source = next->copy.source;
        const int folder_fd = next->copy.folder->fd;
        hold.unlock();
        unnamed_copy made;
        std::error_code error;
        const unnamed_answer answer =
            write_unnamed_copy(source, folder_fd, limits_.largest, limits_.durable, made, error);
        hold.lock();
        count_descriptors(answer == unnamed_answer::made ? -1 : -2);
        next->state = job_state::done;
        next->copy.answer = answer;
        next->copy.made = made;
        next->copy.error = error;
        if (next->abandoned) {
            --busy_abandoned_;
            next->abandoned = false;
            if (made.fd >= 0) {
                ::close(made.fd);
                next->copy.made.fd = -1;
                count_descriptors(-1);
            }
        } else if (answer == unnamed_answer::made) {
            next->bytes = static_cast<std::uint64_t>(made.source.st_size);
            bytes_ += next->bytes;
            if (limits_.durable && ++done_unflushed_ >= flush_group_) {
                flush_wanted_.notify_one();
            }
        }
        job_done_.notify_all();
    }
}

// A flusher: every file done and not yet in a flush goes to stable storage in one group,
// by one syncfs: an fsync of each file would cost a flush of the disk's cache each, while
// syncfs writes them all and commits the journal and flushes once.
void prepared_copies::flush() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        std::vector<std::shared_ptr<job>> group;
        flush_wanted_.wait(hold, [&] {
            if (ending_) {
                return true;
            }
            group.clear();
            for (const std::shared_ptr<job>& j : jobs_) {
                if (j->state == job_state::done && j->copy.answer == unnamed_answer::made) {
                    group.push_back(j);
                }
            }
            // A flush costs a journal commit whatever it holds: wait until the run needs
            // one of the files, or an eighth of what may be in flight is done.
            return !group.empty() && (flush_requested_ || group.size() >= flush_group_);
        });
        flush_requested_ = false;
        if (ending_) {
            return;
        }
        for (const std::shared_ptr<job>& j : group) {
            j->state = job_state::flushing;
        }
        done_unflushed_ = 0;
        hold.unlock();
        // One syncfs for each file system the group was written to (the target may have
        // moved to another during the run).
        std::vector<int> errors(group.size(), 0);
        std::vector<std::pair<dev_t, int>> synced;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const dev_t device = group[i]->copy.folder->device;
            auto done = std::find_if(synced.begin(), synced.end(),
                                     [&](const auto& s) { return s.first == device; });
            if (done == synced.end()) {
                const int error = ::syncfs(group[i]->copy.made.fd) == 0 ? 0 : errno;
                done = synced.insert(synced.end(), {device, error});
            }
            errors[i] = done->second;
        }
        hold.lock();
        for (std::size_t i = 0; i < group.size(); ++i) {
            job& j = *group[i];
            j.state = job_state::durable;
            if (errors[i] != 0) {
                j.copy.answer = unnamed_answer::failed;
                j.copy.error = std::error_code(errors[i], std::system_category());
            }
            if (j.abandoned) {
                --busy_abandoned_;
                j.abandoned = false;
                ::close(j.copy.made.fd);
                j.copy.made.fd = -1;
                count_descriptors(-1);
            } else if (errors[i] != 0) {
                to_close_.push_back(j.copy.made.fd);
                j.copy.made.fd = -1;
            }
        }
        job_done_.notify_all();
    }
}

} // namespace brimtag
