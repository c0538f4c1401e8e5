// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a whole run of many small files made as brimtag makes it, safe from a crash:
// writers copy each source into a file out of sight, while one thread gives the names in
// list order, each by a call that never replaces anything, after the source test, the
// folder test, and before the journal line. It makes every call the run must make and
// nothing else: no arguments read, no settings, no name search, no events. Its threads
// hand over by spinning on atomics, each on a core of its own, so no wait for a wake-up
// enters the figure: a cost no hand-off by signals can beat. What brimtag spends beyond
// it is its own; what it cannot go below is this.
//
//   pipeline_floor_bench [options] <journal file> <empty target folder> <source file>...
//     --writers N   threads writing the copies (2)
//     --hidden      each copy written under a hidden name of its own and renamed to its
//                   name without replacing (renameat2), instead of an unnamed file
//                   (O_TMPFILE) linked to it
//     --durable     every copy on the disk before its name: a group of written copies is
//                   flushed (one syncfs) before the names of the group are given, the
//                   journal is synced before every flush, and no name is given while a
//                   flush runs (a flush commits every name given so far, and no name may
//                   reach the disk before its journal line); one more flush at the end
//     --group G     the most copies one flush takes without the names waiting (4096)
//     --tested-by N every source's file test made first, by N threads, before the first
//                   copy (a run reads all its arguments before it copies anything); 0 for
//                   none (4, as a batch of many arguments tests them)
//
// The writers stay at most 1024 copies ahead of the names (4096 when durable), as a run
// does. Prints the run's seconds, as timed by itself, and the flushes it made.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct settings {
    int writers = 2;
    bool hidden = false;
    bool durable = false;
    std::size_t group = 4096;
    int testers = 4;
    const char* journal = nullptr;
    const char* target = nullptr;
    std::vector<const char*> sources;
};

bool read_settings(int argc, char** argv, settings& s) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "--hidden") {
            s.hidden = true;
        } else if (option == "--durable") {
            s.durable = true;
        } else if (option == "--writers" && i + 1 < argc) {
            s.writers = std::atoi(argv[++i]);
        } else if (option == "--tested-by" && i + 1 < argc) {
            s.testers = std::atoi(argv[++i]);
        } else if (option == "--group" && i + 1 < argc) {
            s.group = static_cast<std::size_t>(std::atoll(argv[++i]));
        } else {
            return false;
        }
    }
    if (argc - i < 3 || s.writers < 1 || s.group < 1 || s.testers < 0) {
        return false;
    }
    s.journal = argv[i];
    s.target = argv[i + 1];
    s.sources.assign(argv + i + 2, argv + argc);
    return true;
}

// A spinning wait's pause.
void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

std::string hidden_name(std::size_t i) {
    return ".floor-" + std::to_string(i);
}

// The name a copy gets: its source's base name with "00" before the extension.
std::string name_of(const char* source) {
    const char* slash = std::strrchr(source, '/');
    std::string name = slash != nullptr ? slash + 1 : source;
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos || dot == 0 ? name.size() : dot, "00");
    return name;
}

// The file test of every source, shared out among the threads in blocks of 64.
bool test_sources(const std::vector<const char*>& sources, int threads) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> all_files{true};
    std::vector<std::thread> testers;
    for (int t = 0; t < threads; ++t) {
        testers.emplace_back([&] {
            struct stat info {};
            for (std::size_t i = next.fetch_add(64); i < sources.size(); i = next.fetch_add(64)) {
                for (std::size_t j = i; j < std::min(i + 64, sources.size()); ++j) {
                    if (::stat(sources[j], &info) != 0 || !S_ISREG(info.st_mode)) {
                        all_files.store(false);
                    }
                }
            }
        });
    }
    for (std::thread& t : testers) {
        t.join();
    }
    return all_files.load();
}

class pipeline {
public:
    explicit pipeline(const settings& s)
        : s_(s), count_(s.sources.size()), copies_(count_), flushed_(s.durable ? 0 : count_) {
        for (std::atomic<int>& fd : copies_) {
            fd.store(-1);
        }
    }

    bool run() {
        folder_ = ::open(s_.target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        journal_ = ::open(s_.journal, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
        if (folder_ < 0 || journal_ < 0) {
            std::perror(folder_ < 0 ? s_.target : s_.journal);
            return false;
        }
        std::vector<std::thread> threads;
        for (int w = 0; w < s_.writers; ++w) {
            threads.emplace_back([this] { write_copies(); });
        }
        threads.emplace_back([this] { close_behind(); });
        if (s_.durable) {
            threads.emplace_back([this] { flush_groups(); });
        }
        const bool named = give_names();
        if (!named) {
            failed_.store(true);
        }
        for (std::thread& t : threads) {
            t.join();
        }
        if (s_.durable) {
            ::fdatasync(journal_);
            ::syncfs(folder_);
        }
        ::close(journal_);
        ::close(folder_);
        return named && !failed_.load();
    }

    int flushes() const { return flushes_; }

private:
    std::size_t ahead() const { return s_.durable ? 4096 : 1024; }

    void write_copies() {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= count_ || failed_.load()) {
                return;
            }
            while (i >= named_.load(std::memory_order_acquire) + ahead() && !failed_.load()) {
                relax();
            }
            const int fd = write_copy(i);
            if (fd < 0) {
                failed_.store(true);
                return;
            }
            copies_[i].store(fd, std::memory_order_release);
        }
    }

    int write_copy(std::size_t i) {
        const int from = ::open(s_.sources[i], O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (from < 0 || ::fstat(from, &info) != 0) {
            std::perror(s_.sources[i]);
            return -1;
        }
        const int to = s_.hidden ? ::openat(folder_, hidden_name(i).c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                                 : ::openat(folder_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
        bool copied = to >= 0;
        for (off_t left = info.st_size; copied && left > 0;) {
            const ssize_t n =
                ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
            copied = n > 0;
            left -= n;
        }
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        copied = copied && ::futimens(to, times) == 0 && ::fchmod(to, info.st_mode & 07777) == 0;
        ::close(from);
        if (!copied) {
            std::perror("copy");
            return -1;
        }
        if (s_.durable) {
            ::sync_file_range(to, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        return to;
    }

    bool give_names() {
        struct stat info {};
        std::string line;
        for (std::size_t i = 0; i < count_; ++i) {
            int fd = -1;
            while ((fd = copies_[i].load(std::memory_order_acquire)) < 0) {
                if (failed_.load()) {
                    return false;
                }
                relax();
            }
            if (i >= flushed_.load(std::memory_order_acquire)) {
                waiting_.store(true);
                while (i >= flushed_.load(std::memory_order_acquire)) {
                    relax();
                }
                waiting_.store(false);
            }
            std::unique_lock<std::mutex> hold(names_, std::defer_lock);
            if (s_.durable) {
                hold.lock();
            }
            const std::string name = name_of(s_.sources[i]);
            const bool given =
                ::stat(s_.sources[i], &info) == 0 && ::stat(s_.target, &info) == 0 &&
                (s_.hidden ? ::renameat2(folder_, hidden_name(i).c_str(), folder_, name.c_str(),
                                         RENAME_NOREPLACE)
                           : ::linkat(fd, "", folder_, name.c_str(), AT_EMPTY_PATH)) == 0;
            struct statx made {};
            if (!given || ::statx(fd, "", AT_EMPTY_PATH, STATX_ALL, &made) != 0) {
                std::perror(name.c_str());
                return false;
            }
            line = "file " + name + " " + std::to_string(made.stx_dev_major) + " " +
                   std::to_string(made.stx_ino) + " " + std::to_string(made.stx_size) + " " +
                   std::to_string(made.stx_mtime.tv_sec) + "." +
                   std::to_string(made.stx_mtime.tv_nsec) + "\n";
            if (::write(journal_, line.data(), line.size()) < 0) {
                std::perror("journal");
                return false;
            }
            named_.store(i + 1, std::memory_order_release);
        }
        return true;
    }

    void close_behind() {
        for (std::size_t i = 0; i < count_; ++i) {
            while (i >= named_.load(std::memory_order_acquire)) {
                if (failed_.load()) {
                    return;
                }
                relax();
            }
            ::close(copies_[i].load());
        }
    }

    // Flushes the written copies ahead of the names: a group's worth, or what is written
    // once the names wait for it or the writers are through.
    void flush_groups() {
        std::size_t written = 0;
        while (written < count_ && !failed_.load()) {
            while (written < count_ && copies_[written].load(std::memory_order_acquire) >= 0) {
                ++written;
            }
            const std::size_t flushed = flushed_.load();
            if (written > flushed &&
                (written - flushed >= s_.group || written == count_ || waiting_.load())) {
                {
                    const std::lock_guard<std::mutex> hold(names_);
                    ::fdatasync(journal_);
                    ::syncfs(folder_);
                }
                ++flushes_;
                flushed_.store(written, std::memory_order_release);
            } else {
                relax();
            }
        }
    }

    const settings& s_;
    const std::size_t count_;
    int folder_ = -1;
    int journal_ = -1;
    std::vector<std::atomic<int>> copies_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> named_{0};
    std::atomic<std::size_t> flushed_;
    std::atomic<bool> waiting_{false};
    std::atomic<bool> failed_{false};
    std::mutex names_;
    int flushes_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    settings s;
    if (!read_settings(argc, argv, s)) {
        std::fprintf(stderr,
                     "usage: %s [--writers N] [--hidden] [--durable] [--group G] [--tested-by N] "
                     "<journal file> "
                     "<empty target folder> <source file>...\n",
                     argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!test_sources(s.sources, s.testers)) {
        std::fprintf(stderr, "a source is not a file\n");
        return 1;
    }
    pipeline run(s);
    const bool ok = run.run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pipeline floor for %zu files: %.3f s, %d flushes\n", s.sources.size(), seconds,
                run.flushes());
    return ok ? 0 : 1;
}
