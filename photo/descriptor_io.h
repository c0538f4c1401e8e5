// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The metadata library reads a file through this: an open descriptor of a regular file,
// read with pread and never written. Unlike the library's own file reader it opens no
// path (which a FIFO swapped in would block), reaches no network address, and never maps
// the file (a mapping of a file that another program shortens brings SIGBUS): where the
// library asks for the whole file at once, it gets a copy in memory, up to a limit. Every
// byte handed out counts against a budget of a few times the file's size, so a parser
// that keeps reading the same bytes over and over runs dry instead of hanging the run.

#include <exiv2/basicio.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace brimtag {

class descriptor_io : public Exiv2::BasicIo {
public:
    // The descriptor stays the caller's; size is the file's size when it was opened.
    descriptor_io(int fd, std::int64_t size);

    int open() override;
    int close() override;
    long write(const Exiv2::byte* data, long wcount) override;
    long write(Exiv2::BasicIo& src) override;
    int putb(Exiv2::byte data) override;
    Exiv2::DataBuf read(long rcount) override;
    long read(Exiv2::byte* buf, long rcount) override;
    int getb() override;
    void transfer(Exiv2::BasicIo& src) override;
    int seek(long offset, Position pos) override;
    Exiv2::byte* mmap(bool writeable = false) override;
    int munmap() override;
    long tell() const override;
    size_t size() const override;
    bool isopen() const override;
    int error() const override;
    bool eof() const override;
    std::string path() const override;

    // The largest file handed over whole; a larger one gives the library an error.
    static constexpr std::int64_t largest_whole_file = 256 << 20;

private:
    // Takes `count` bytes from the budget; false (and the error set) when it is spent.
    bool spend(std::int64_t count);

    int fd_;
    std::int64_t size_;
    std::int64_t position_ = 0;
    std::int64_t budget_;
    bool eof_ = false;
    int error_ = 0;
    std::vector<Exiv2::byte> whole_;
};

} // namespace brimtag
