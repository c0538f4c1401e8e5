// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exiv2/error.hpp>
#include <unistd.h>

namespace brimtag {
namespace {

// A whole pass over the file is read at most this many times, beyond a fixed allowance
// for small files whose parsers seek back and forth.
constexpr std::int64_t passes_allowed = 8;
// 16 << 20 is 16,777,216 bytes.
constexpr std::int64_t fixed_allowance = 16 << 20;

} // namespace

// size_ is declared before budget_, so the budget is worked out from the size already raised to at
// least 0. A file of 1 MiB gets 8 + 16 = 24 MiB; an empty one has the fixed allowance alone.
descriptor_io::descriptor_io(int fd, std::int64_t size)
    : fd_(fd), size_(std::max<std::int64_t>(size, 0)),
      budget_(passes_allowed * size_ + fixed_allowance) {}

// Only rewinds: the budget spent and an error met stay as they are, so opening again buys no
// further reading.
int descriptor_io::open() {
    position_ = 0;
    eof_ = false;
    return 0;
}

// The descriptor is the caller's, so it stays open and reads still work afterwards.
int descriptor_io::close() {
    return 0;
}

long descriptor_io::write(const Exiv2::byte*, long) {
    return 0;
}

long descriptor_io::write(Exiv2::BasicIo&) {
    return 0;
}

int descriptor_io::putb(Exiv2::byte) {
    return EOF;
}

bool descriptor_io::spend(std::int64_t count) {
    // A request larger than the rest empties the budget, so that later, smaller reads fail too
    // instead of nibbling on.
    if (count > budget_) {
        budget_ = 0;
        error_ = 1;
        return false;
    }
    budget_ -= count;
    return true;
}

Exiv2::DataBuf descriptor_io::read(long rcount) {
    // Never more room than the file has left: a length field of a damaged file may ask
    // for gigabytes.
    const std::int64_t left = std::max<std::int64_t>(size_ - position_, 0);
    const long wanted = static_cast<long>(std::clamp<std::int64_t>(rcount, 0, left));
    // The request is cut to what is left, so pread would not meet the end by itself; it is noted
    // here. At 90 of 100 bytes, a request for 20 reads 10 and sets eof_.
    eof_ = eof_ || rcount > wanted;
    Exiv2::DataBuf buffer(wanted);
    const long got = read(buffer.pData_, wanted);
    if (got == wanted) {
        return buffer;
    }
    // The file was shortened, a read failed or the budget ran out: the buffer is copied to one of
    // the length really read, since its size is what tells the caller.
    Exiv2::DataBuf shorter(got);
    std::copy_n(buffer.pData_, got, shorter.pData_);
    return shorter;
}

long descriptor_io::read(Exiv2::byte* buf, long rcount) {
    if (rcount <= 0) {
        return 0;
    }
    // The whole request is charged before reading, even if fewer bytes then arrive.
    if (!spend(rcount)) {
        return 0;
    }
    std::int64_t done = 0;
    while (done < rcount) {
        const ssize_t got = ::pread(fd_, buf + done, static_cast<std::size_t>(rcount - done),
                                    static_cast<off_t>(position_ + done));
        // A signal came before any byte was read; the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error_ = errno;
            break;
        }
        if (got == 0) {
            eof_ = true;
            break;
        }
        done += got;
    }
    // Bytes that arrived before an error or the end still count and move the position.
    position_ += done;
    return static_cast<long>(done);
}

int descriptor_io::getb() {
    Exiv2::byte value = 0;
    // A byte is unsigned, so 0xFF comes back as 255 and is not mistaken for EOF.
    return read(&value, 1) == 1 ? value : EOF;
}

void descriptor_io::transfer(Exiv2::BasicIo&) {
    // Only a writer transfers; nothing here writes.
    throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, path(), "read only");
}

int descriptor_io::seek(long offset, Position pos) {
    std::int64_t base = 0;
    if (pos == cur) {
        base = position_;
    } else if (pos == end) {
        base = size_;
    }
    // Tested before the sum is stored, so a refused seek leaves position and eof_ alone. Beyond
    // the end is allowed: in 100 bytes, 110 sets eof_, while exactly 100 clears it.
    if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base + offset < 0)) {
        return 1;
    }
    position_ = base + offset;
    eof_ = position_ > size_;
    return 0;
}

Exiv2::byte* descriptor_io::mmap(bool writeable) {
    if (writeable || size_ > largest_whole_file) {
        throw Exiv2::Error(Exiv2::kerCallFailed, path(), "too large to read whole", "mmap");
    }
    // The copy is kept, so a second call reads nothing and costs no budget. An empty file makes no
    // copy.
    if (whole_.empty() && size_ > 0) {
        std::vector<Exiv2::byte> whole(static_cast<std::size_t>(size_));
        // read() starts at position_, so it is moved to the start and put back before the length
        // is checked; a failure then leaves it unchanged too.
        const std::int64_t at = position_;
        position_ = 0;
        const long got = read(whole.data(), static_cast<long>(size_));
        position_ = at;
        if (got != size_) {
            throw Exiv2::Error(Exiv2::kerCallFailed, path(), "short read", "mmap");
        }
        whole_ = std::move(whole);
    }
    return whole_.data();
}

int descriptor_io::munmap() {
    // Pointers handed out by mmap() end here. clear() alone would keep the memory, hence the
    // request to shrink.
    whole_.clear();
    whole_.shrink_to_fit();
    return 0;
}

long descriptor_io::tell() const {
    return static_cast<long>(position_);
}

size_t descriptor_io::size() const {
    return static_cast<size_t>(size_);
}

bool descriptor_io::isopen() const {
    return true;
}

int descriptor_io::error() const {
    // The errno of a failed pread, or 1 for a spent budget; nothing sets it back to 0.
    return error_;
}

bool descriptor_io::eof() const {
    return eof_;
}

std::string descriptor_io::path() const {
    return "descriptor " + std::to_string(fd_);
}

} // namespace brimtag
