// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_holes.h"

#include "engine/copy_chunk.h"
#include "platform/yield.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace brimtag {
namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

constexpr std::size_t buffer_size = std::size_t{64} << 10;

// Writes the whole buffer at the offset.
bool write_all_at(int to, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(to, data, size, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return true;
}

// One range of the file onto the same offsets: the kernel's copy first (it may share
// blocks), plain reads and writes where it cannot do this pair of files.
class range_copier {
public:
    range_copier(int from, int to, std::uint64_t size, const copy_events& events)
        : from_(from), to_(to), size_(size), events_(events) {}

    // [start, end) of the source onto the same place of the target.
    std::error_code data(off_t start, off_t end) {
        for (off_t at = start; at < end;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<off_t>(end - at, off_t{copy_chunk_size}));
            ssize_t n = -1;
            if (kernel_copy_) {
                off_t in = at;
                off_t out = at;
                n = ::copy_file_range(from_, &in, to_, &out, want, 0);
                if (n < 0 && errno != EINTR) {
                    kernel_copy_ = false; // EXDEV, EINVAL, ...: this pair needs plain copying
                    continue;
                }
            } else {
                n = read_write(at, want);
            }
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return last_error();
            }
            if (n == 0) {
                break; // the source was cut short meanwhile
            }
            at += n;
            if (!step(static_cast<std::uint64_t>(at))) {
                return std::make_error_code(std::errc::operation_canceled);
            }
        }
        return {};
    }

    // Zeros over [start, end), for a target that cannot leave a hole there.
    std::error_code zeros(off_t start, off_t end) {
        buffer();
        std::fill_n(buffer_.get(), buffer_size, '\0');
        for (off_t at = start; at < end;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<off_t>(end - at, off_t{buffer_size}));
            if (!write_all_at(to_, buffer_.get(), want, at)) {
                return last_error();
            }
            at += static_cast<off_t>(want);
            if (!step(static_cast<std::uint64_t>(at))) {
                return std::make_error_code(std::errc::operation_canceled);
            }
        }
        return {};
    }

    void report(std::uint64_t done) const { events_.bytes_done(done, size_); }

private:
    ssize_t read_write(off_t at, std::size_t want) {
        buffer();
        const ssize_t got = ::pread(from_, buffer_.get(), std::min(want, buffer_size), at);
        if (got > 0 && !write_all_at(to_, buffer_.get(), static_cast<std::size_t>(got), at)) {
            return -1;
        }
        return got;
    }

    void buffer() {
        if (!buffer_) {
            buffer_.reset(new char[buffer_size]);
        }
    }

    // A yield and a report after every copy_chunk_size bytes of the file; false when the
    // copy was cancelled meanwhile.
    bool step(std::uint64_t done) {
        if (done >= next_pause_) {
            while (done >= next_pause_) {
                next_pause_ += copy_chunk_size;
            }
            report(done);
            yield();
            return !events_.cancelled();
        }
        return true;
    }

    int from_;
    int to_;
    std::uint64_t size_;
    const copy_events& events_;
    bool kernel_copy_ = true;
    std::unique_ptr<char[]> buffer_;
    std::uint64_t next_pause_ = copy_chunk_size;
};

} // namespace

bool source_has_holes(int from, const struct stat& info) {
    if (info.st_size <= 0) {
        return false;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // st_blocks counts the 512-byte units the file takes: a hole shows as fewer than its
    // size needs, so most files are spared the two seeks. A small hole that blocks beyond
    // the data make up for (an extent tree, a preallocated tail) is written as zeros: the
    // same bytes, a little more space.
    if (info.st_blocks >= 0 && static_cast<std::uint64_t>(info.st_blocks) >= (size + 511) / 512) {
        return false;
    }
    const off_t hole = ::lseek(from, 0, SEEK_HOLE);
    ::lseek(from, 0, SEEK_SET); // asking moved the read position
    return hole >= 0 && static_cast<std::uint64_t>(hole) < size;
}

std::error_code copy_with_holes(int from, int to, std::uint64_t size, const copy_events& events) {
    range_copier copier(from, to, size, events);
    copier.report(0);
    const off_t end = static_cast<off_t>(size);
    const bool holes_kept = ::ftruncate(to, end) == 0;
    off_t at = 0;
    while (at < end) {
        const off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno != ENXIO) {
            return last_error();
        }
        const off_t data_start = data < 0 ? end : std::min(data, end); // ENXIO: a hole to the end
        if (!holes_kept) {
            if (std::error_code error = copier.zeros(at, data_start)) {
                return error;
            }
        }
        if (data_start >= end) {
            break;
        }
        off_t data_end = ::lseek(from, data_start, SEEK_HOLE);
        if (data_end < 0) {
            return last_error();
        }
        data_end = std::min(data_end, end);
        if (std::error_code error = copier.data(data_start, data_end)) {
            return error;
        }
        at = data_end;
    }
    copier.report(size);
    return {};
}

} // namespace brimtag
