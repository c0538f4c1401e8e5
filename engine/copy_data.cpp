// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_data.h"

#include "engine/copy_holes.h"

#include "platform/yield.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/sendfile.h>
#include <unistd.h>

namespace brimtag {
namespace {

enum class method { kernel_copy, send_file, read_write };

std::error_code last_error() {
    return {errno, std::system_category()};
}

// Errors by which a call says it cannot do this pair of files at all, so the next
// method is tried; they come before the first byte has moved.
bool method_unsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == EPERM || error == ETXTBSY;
}

// Small enough to come from the heap without a mapping of its own.
constexpr std::size_t buffer_size = std::size_t{64} << 10;

// One step of plain read and write; the count read, 0 at the end, -1 with errno set.
ssize_t read_write_step(int from, int to, std::unique_ptr<char[]>& buffer) {
    if (!buffer) {
        buffer.reset(new char[buffer_size]); // no need to clear it first
    }
    const ssize_t got = ::read(from, buffer.get(), buffer_size);
    if (got <= 0) {
        return got;
    }
    for (ssize_t put = 0; put < got;) {
        const ssize_t n = ::write(to, buffer.get() + put, static_cast<std::size_t>(got - put));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return -1;
        }
        put += n;
    }
    return got;
}

// A durable copy writes behind: each piece starts for the disk as soon as it is copied,
// and the copy waits only for the data further back than the window, so the disk always has
// the window to work on. Towards the end of the file the window closes with what is left
// to copy, so the flush before the name still waits for no more than a piece or two.
// The window holds no more than the disk writes in a tenth of a second, as far as its
// pace so far tells: data on its way to the disk cannot be called back, and a cancelled
// copy's removal waits for it (on a 20 MB/s stick a full window took 3.4 s). It starts
// at one piece and opens as the disk shows its pace, so a fast disk soon has all of it.
class write_behind {
public:
    void piece_written(int to, std::uint64_t done, std::uint64_t total) {
        const auto from_offset = static_cast<off64_t>(started_);
        ::sync_file_range(to, from_offset, static_cast<off64_t>(done) - from_offset,
                          SYNC_FILE_RANGE_WRITE);
        started_ = done;
        if (waited_ == 0) {
            began_ = std::chrono::steady_clock::now();
        }
        const std::uint64_t left = total > done ? total - done : window;
        const std::uint64_t lag = std::min({window, left, paced_window()});
        if (done > lag) {
            ::sync_file_range(to, 0, static_cast<off64_t>(done - lag), SYNC_FILE_RANGE_WAIT_BEFORE);
            waited_ = done - lag;
            waited_at_ = std::chrono::steady_clock::now();
        }
    }

private:
    // What the disk wrote in the time allowed, at its pace since the first piece.
    std::uint64_t paced_window() const {
        const double seconds = std::chrono::duration<double>(waited_at_ - began_).count();
        if (waited_ == 0 || seconds <= 0.0) {
            return copy_chunk_size;
        }
        const double paced = static_cast<double>(waited_) / seconds * in_flight_seconds;
        return paced >= static_cast<double>(window)
                   ? window
                   : std::max(static_cast<std::uint64_t>(paced), std::uint64_t{1} << 20);
    }

    // Deep enough that the disk is never idle between pieces, as a copy followed by a
    // sync keeps it busy: with one piece at a time a 3 GiB copy took 1.4 x as long.
    static constexpr std::uint64_t window = std::uint64_t{64} << 20;
    static constexpr double in_flight_seconds = 0.1;
    std::uint64_t started_ = 0; // the data before this is on its way to the disk
    std::uint64_t waited_ = 0;  // the data before this is on the disk
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point waited_at_;
};

} // namespace

std::error_code copy_file_data(int from, int to, const struct stat& source,
                               const copy_events& events, data_pace pace) {
    const std::uint64_t size_hint =
        source.st_size > 0 ? static_cast<std::uint64_t>(source.st_size) : 0;
    // Workers leave sparse sources to the copy at its turn (write_unnamed_copy).
    if (pace != data_pace::quiet && source_has_holes(from, source)) {
        return copy_with_holes(from, to, size_hint, events);
    }
    return copy_stream(from, to, size_hint, events, pace);
}

std::error_code copy_stream(int from, int to, std::uint64_t size_hint, const copy_events& events,
                            data_pace pace) {
    const bool reporting = pace != data_pace::quiet;
    write_behind behind;
    // A file that says it is empty is read plainly: one read finds the end, and files of
    // special file systems that show no size but have content are copied whole.
    method how = size_hint == 0 ? method::read_write : method::kernel_copy;
    std::unique_ptr<char[]> buffer;
    std::uint64_t done = 0;
    std::uint64_t next_pause = copy_chunk_size;
    if (reporting) {
        events.bytes_done(0, size_hint);
    }
    for (;;) {
        ssize_t n = 0;
        if (how == method::kernel_copy) {
            n = ::copy_file_range(from, nullptr, to, nullptr, copy_chunk_size, 0);
            // Some special file systems answer 0 at once although the file has content;
            // the plain path finds out for certain.
            if ((n < 0 && done == 0 && method_unsupported(errno)) || (n == 0 && done == 0)) {
                how = n == 0 ? method::read_write : method::send_file;
                continue;
            }
        } else if (how == method::send_file) {
            n = ::sendfile(to, from, nullptr, copy_chunk_size);
            if (n < 0 && done == 0 && (errno == EINVAL || errno == ENOSYS)) {
                how = method::read_write;
                continue;
            }
        } else {
            n = read_write_step(from, to, buffer);
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_error();
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::uint64_t>(n);
        if (size_hint > 0 && done == size_hint) {
            break; // all of it: spare small files the call that would only find the end
        }
        if (done >= next_pause) {
            while (done >= next_pause) {
                next_pause += copy_chunk_size;
            }
            // The click is taken before the wait for the disk: a cancelled copy waits for
            // nothing more of its data.
            if (reporting) {
                events.bytes_done(done, size_hint);
                yield();
                if (events.cancelled()) {
                    return std::make_error_code(std::errc::operation_canceled);
                }
            }
            if (pace == data_pace::durable) {
                behind.piece_written(to, done, size_hint);
            }
        }
    }
    if (reporting) {
        events.bytes_done(done, size_hint);
    }
    return {};
}

} // namespace brimtag
