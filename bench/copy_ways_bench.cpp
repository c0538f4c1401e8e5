// SPDX-License-Identifier: GPL-3.0-or-later
// What each crash-safe way of making a copy costs on one file system, on its own and with
// workers writing ahead, so that the choice of a way per file system rests on figures
// (bench/copy_ways.sh runs it on every kind side by side with cp -n).
//
//   copy_ways_bench <way> <workers> <durable> <empty target folder> <source file>...
//
// way: unnamed (O_TMPFILE, linked under the name), rename (a hidden name renamed without
// replacing), link (a hidden name linked, then unlinked) or plain (created under its name
// with O_EXCL and written there, as cp -n does: the reference, not a crash-safe way).
// workers 0 copies one file after the other on one thread; more write the data of later
// files while the main thread gives the names in list order, as the engine's overlap does.
// durable 1: every copy's data is on stable storage before its name is given (one syncfs
// per group of files written), and the folder is synced at the end.
// Each copy does what the engine's does: the source opened and read by copy_file_range,
// the mode and the modification time set, the name given without replacing anything.
// The program prints nothing; the script times it as a whole, as it times cp.

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <stdio.h> // renameat2
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

enum class way { unnamed, rename, link, plain };

struct job {
    int fd = -1;
    std::string hidden; // the hidden name, on the hidden-name ways
    bool ok = false;
};

int folder_fd = -1;
way chosen = way::unnamed;

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

std::string final_name(const char* source) {
    const char* slash = std::strrchr(source, '/');
    std::string name = slash != nullptr ? slash + 1 : source;
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos ? name.size() : dot, "00");
    return name;
}

std::string hidden_name(std::size_t index) {
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), ".ways-%d-%zu.part", static_cast<int>(::getpid()),
                  index);
    return name.data();
}

// The file of one copy, written and closed over nothing but its descriptor.
job write_copy(const char* source, std::size_t index) {
    job made;
    const int from = ::open(source, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (from < 0 || ::fstat(from, &info) != 0) {
        fail(source);
    }
    const mode_t mode = info.st_mode & 07777;
    if (chosen == way::unnamed) {
        made.fd = ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    } else if (chosen == way::plain) {
        made.hidden = final_name(source);
        made.fd = ::openat(folder_fd, made.hidden.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
    } else {
        made.hidden = hidden_name(index);
        made.fd = ::openat(folder_fd, made.hidden.c_str(),
                           O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (made.fd < 0) {
        fail("create");
    }
    for (off_t left = info.st_size; left > 0;) {
        const ssize_t n =
            ::copy_file_range(from, nullptr, made.fd, nullptr, static_cast<std::size_t>(left), 0);
        if (n <= 0) {
            fail("copy_file_range");
        }
        left -= n;
    }
    if (chosen == way::rename || chosen == way::link) {
        ::fchmod(made.fd, mode);
    }
    const std::array<struct timespec, 2> times{info.st_atim, info.st_mtim};
    ::futimens(made.fd, times.data());
    ::close(from);
    made.ok = true;
    return made;
}

// Gives the copy its name; the descriptor is closed here (the unnamed way needs it open
// until the link).
void name_copy(job& made, const char* source) {
    const std::string name = final_name(source);
    int outcome = 0;
    switch (chosen) {
    case way::unnamed:
        outcome = ::linkat(made.fd, "", folder_fd, name.c_str(), AT_EMPTY_PATH);
        break;
    case way::rename:
        outcome =
            ::renameat2(folder_fd, made.hidden.c_str(), folder_fd, name.c_str(), RENAME_NOREPLACE);
        break;
    case way::link:
        outcome = ::linkat(folder_fd, made.hidden.c_str(), folder_fd, name.c_str(), 0);
        if (outcome == 0) {
            ::unlinkat(folder_fd, made.hidden.c_str(), 0);
        }
        break;
    case way::plain:
        break;
    }
    if (outcome != 0) {
        fail(name.c_str());
    }
    ::close(made.fd);
}

// Durable: the files written since the last group reach the disk in one syncfs.
void flush_group() {
    if (::syncfs(folder_fd) != 0) {
        fail("syncfs");
    }
}

void one_by_one(const std::vector<const char*>& sources, bool durable) {
    std::vector<job> group;
    std::size_t first = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        group.push_back(write_copy(sources[i], i));
        if (!durable || group.size() == 1024 || i + 1 == sources.size()) {
            if (durable) {
                flush_group();
            }
            for (std::size_t k = 0; k < group.size(); ++k) {
                name_copy(group[k], sources[first + k]);
            }
            first = i + 1;
            group.clear();
        }
    }
}

// Workers take the next index to write, in order; the main thread names each file as soon
// as it and all before it are written (and, durable, flushed).
void overlapped(const std::vector<const char*>& sources, int workers, bool durable) {
    const std::size_t count = sources.size();
    const std::size_t ahead = 1024; // files written and not yet named, at most
    std::vector<job> jobs(count);
    std::vector<char> done(count, 0);
    std::mutex lock;
    std::condition_variable written;
    std::condition_variable room;
    std::size_t next = 0;
    std::size_t named = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (;;) {
                std::size_t index = 0;
                {
                    std::unique_lock<std::mutex> held(lock);
                    room.wait(held, [&] { return next >= count || next < named + ahead; });
                    if (next >= count) {
                        return;
                    }
                    index = next++;
                }
                job made = write_copy(sources[index], index);
                std::lock_guard<std::mutex> held(lock);
                jobs[index] = std::move(made);
                done[index] = 1;
                written.notify_one();
            }
        });
    }
    std::size_t flushed = 0; // below this index every file is on stable storage
    while (named < count) {
        std::size_t upto = 0;
        {
            std::unique_lock<std::mutex> held(lock);
            // Durable: a group of files shares one flush, so wait for a group's worth.
            const std::size_t group = durable ? std::min(count - named, ahead / 2) : 1;
            written.wait(held, [&] {
                upto = named;
                while (upto < count && done[upto] != 0) {
                    ++upto;
                }
                return upto - named >= group;
            });
        }
        if (durable && flushed < upto) {
            flush_group();
            flushed = upto;
        }
        for (std::size_t i = named; i < upto; ++i) {
            name_copy(jobs[i], sources[i]);
        }
        std::lock_guard<std::mutex> held(lock);
        named = upto;
        room.notify_all();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: %s unnamed|rename|link|plain <workers> <durable 0|1> "
                     "<empty target folder> <source file>...\n",
                     argv[0]);
        return 2;
    }
    const std::string way_text = argv[1];
    if (way_text == "unnamed") {
        chosen = way::unnamed;
    } else if (way_text == "rename") {
        chosen = way::rename;
    } else if (way_text == "link") {
        chosen = way::link;
    } else if (way_text == "plain") {
        chosen = way::plain;
    } else {
        std::fprintf(stderr, "unknown way %s\n", argv[1]);
        return 2;
    }
    const int workers = std::atoi(argv[2]);
    const bool durable = std::atoi(argv[3]) != 0;
    folder_fd = ::open(argv[4], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        fail(argv[4]);
    }
    const std::vector<const char*> sources(argv + 5, argv + argc);
    if (workers > 0) {
        overlapped(sources, workers, durable);
    } else {
        one_by_one(sources, durable);
    }
    if (durable && ::fsync(folder_fd) != 0) {
        fail("fsync");
    }
    return 0;
}
