// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/verify_copy.h"

#include "platform/unique_fd.h"
#include "platform/yield.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// Large pieces: each read of the copy waits for the device, and fewer, longer requests keep
// it busy (1 MiB pieces read a 1 GiB copy at a third of the speed of 8 MiB ones).
constexpr std::size_t piece = 8 << 20;

copy_failure read_failure(int error) {
    return system_failure(error != 0 ? error : EIO);
}

// Reads `count` bytes at `offset`, fewer only at the end of the file; -1 on an error.
ssize_t read_at(int fd, char* into, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, into + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

copy_failure differs() {
    return failure_of(copy_cause::copy_differs);
}

} // namespace

std::optional<copy_failure> verify_copy(int written_fd, const std::string& source,
                                        verify_pace pace) {
    // The copy was opened for writing only (an unnamed file cannot be created otherwise
    // readable): the same file, opened again through its descriptor, for reading.
    const std::string reopened = "/proc/self/fd/" + std::to_string(written_fd);
    const unique_fd copy(::open(reopened.c_str(), O_RDONLY | O_CLOEXEC));
    if (!copy.is_open()) {
        return read_failure(errno);
    }
    const int copy_fd = copy.get();
    const unique_fd from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat source_info {};
    struct stat copy_info {};
    if (!from.is_open() || ::fstat(from.get(), &source_info) != 0) {
        return read_failure(errno);
    }
    if (::fstat(copy_fd, &copy_info) != 0) {
        return read_failure(errno);
    }
    if (!S_ISREG(source_info.st_mode)) {
        return failure_of(copy_cause::source_not_file);
    }
    if (copy_info.st_size != source_info.st_size) {
        return differs();
    }
    // The copy's pages go from the cache (they are clean once it is on stable storage), so
    // that it is read from the device; the source's stay, it is only read again.
    // Then the whole copy is asked for at once, so that the device reads ahead of the
    // comparison instead of one window at a time.
    ::posix_fadvise(copy_fd, 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise(copy_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    ::posix_fadvise(copy_fd, 0, 0, POSIX_FADV_WILLNEED);
    ::posix_fadvise(from.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Room for one piece of each, no more than the file needs, and not cleared first: a
    // run of small files would spend more on clearing than on reading.
    const std::size_t room =
        std::min(piece, static_cast<std::size_t>(std::max<off_t>(copy_info.st_size, 1)));
    const auto copied = std::make_unique_for_overwrite<char[]>(room);
    const auto original = std::make_unique_for_overwrite<char[]>(room);
    for (off_t at = 0; at < copy_info.st_size;) {
        const ssize_t got_copy = read_at(copy_fd, copied.get(), room, at);
        if (got_copy < 0) {
            return read_failure(errno);
        }
        const ssize_t got_source = read_at(from.get(), original.get(), room, at);
        if (got_source < 0) {
            return read_failure(errno);
        }
        if (got_copy != got_source ||
            std::memcmp(copied.get(), original.get(), static_cast<std::size_t>(got_copy)) != 0) {
            return differs();
        }
        if (got_copy == 0) {
            break; // shortened since: the sizes above no longer hold, and neither side has more
        }
        at += got_copy;
        // What was read back is of no use once compared: the cache keeps the source's.
        ::posix_fadvise(copy_fd, at - got_copy, got_copy, POSIX_FADV_DONTNEED);
        if (pace == verify_pace::yielding) {
            yield();
        }
    }
    // A source that grew since the copy was made no longer matches it.
    char more = 0;
    if (read_at(from.get(), &more, 1, copy_info.st_size) != 0) {
        return differs();
    }
    return std::nullopt;
}

} // namespace brimtag
