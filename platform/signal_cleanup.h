// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The temporary files that must not outlive the program when a signal ends it, each a name
// inside a folder its writer holds open.
//
// Why this is reachable from a signal handler: the handler of SIGTERM, SIGINT or SIGHUP
// runs at any instruction of the copy, may make only async-signal-safe calls (no lock, no
// allocation, no std::string) and can find nothing but what a static object holds. So the
// record is plain memory: the writer fills its entry before the file is created, links it
// with one atomic store, and unlinks it with one atomic store before it closes the folder;
// the handler walks the links and calls unlinkat relative to each held folder, which also
// works after the folder was moved or renamed. Whoever installs the signal handler owns
// the record (a static object of its own) and hands it to the copies through their copy
// scope; the engine itself keeps no such record.

#include <array>
#include <atomic>
#include <string_view>

namespace brimtag {

class signal_cleanup {
public:
    // One file to remove, kept in the writer's own object while the file exists.
    class entry {
    public:
        entry() = default;
        entry(const entry&) = delete;
        entry& operator=(const entry&) = delete;

    private:
        friend class signal_cleanup;
        int folder_fd_ = -1;
        std::array<char, 256> name_{}; // a file name of at most 255 bytes, NUL-terminated
        std::atomic<entry*> next_{nullptr};
    };

    signal_cleanup() = default;
    signal_cleanup(const signal_cleanup&) = delete;
    signal_cleanup& operator=(const signal_cleanup&) = delete;

    // Keeps `name` of the folder `folder_fd` for removal until drop(); the folder must stay
    // open that long. False, and nothing kept, when the name is too long for an entry.
    // add and drop are called by one thread, the one that takes the copies' names.
    bool add(entry& file, int folder_fd, std::string_view name) noexcept;
    // Forgets the file (done, or removed by its writer). Not from a signal handler.
    void drop(entry& file) noexcept;
    // Removes every file kept. Async-signal-safe: meant for the signal handler, and for a
    // program that ends at once without unwinding.
    void remove_all() noexcept;

private:
    std::atomic<entry*> first_{nullptr};
};

} // namespace brimtag
