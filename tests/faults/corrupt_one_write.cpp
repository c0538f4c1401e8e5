// SPDX-License-Identifier: GPL-3.0-or-later
// A preloaded library for the verify tests: the first piece of BRIMTAG_CORRUPT_LENGTH bytes
// the program puts into a file of the folder named by BRIMTAG_CORRUPT_FOLDER reaches the
// disk with one byte changed, as a failing cable or controller would leave it. Every other
// write goes through untouched, whatever thread makes it. Each of the program's ways of writing
// data is covered: copy_file_range, sendfile, write and pwrite.

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/sendfile.h>
#include <unistd.h>

namespace {

std::atomic<bool> done{false};

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using pwrite_fn = ssize_t (*)(int, const void*, size_t, off_t);

// Whether the descriptor is a file of the folder (an unnamed one reads "…/#123 (deleted)").
bool in_folder(int fd) {
    const char* folder = std::getenv("BRIMTAG_CORRUPT_FOLDER");
    if (folder == nullptr || *folder == '\0') {
        return false;
    }
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        return false;
    }
    const std::size_t size = std::strlen(folder);
    return static_cast<std::size_t>(length) > size && std::strncmp(path, folder, size) == 0 &&
           path[size] == '/';
}

bool spoiled_length(ssize_t length) {
    const char* wanted = std::getenv("BRIMTAG_CORRUPT_LENGTH");
    return wanted != nullptr && std::atoll(wanted) == length;
}

// Once: flips the bits of the byte at `offset` of the file, after the data is in place.
void spoil(int fd, off_t offset, ssize_t length) {
    if (!spoiled_length(length) || !in_folder(fd) || done.exchange(true)) {
        return;
    }
    // The program's descriptor may be open for writing only: the file, opened again.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int both = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (both < 0) {
        return;
    }
    static const auto pread_real = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    static const auto pwrite_real = real<pwrite_fn>("pwrite");
    unsigned char byte = 0;
    if (pread_real(both, &byte, 1, offset) == 1) {
        byte ^= 0xff;
        pwrite_real(both, &byte, 1, offset);
    }
    ::close(both);
}

} // namespace

extern "C" {

ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset, size_t length,
                        unsigned flags) {
    static const auto next =
        real<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range");
    const off_t start = out_offset != nullptr ? *out_offset : ::lseek(out, 0, SEEK_CUR);
    const ssize_t n = next(in, in_offset, out, out_offset, length, flags);
    if (n > 0) {
        spoil(out, start, n);
    }
    return n;
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    static const auto next = real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    const off_t start = ::lseek(out, 0, SEEK_CUR);
    const ssize_t n = next(out, in, offset, count);
    if (n > 0) {
        spoil(out, start, n);
    }
    return n;
}

ssize_t write(int fd, const void* data, size_t count) {
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    const ssize_t n = next(fd, data, count);
    if (n > 0 && start >= 0) {
        spoil(fd, start, n);
    }
    return n;
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
    static const auto next = real<pwrite_fn>("pwrite");
    const ssize_t n = next(fd, data, count, offset);
    if (n > 0) {
        spoil(fd, offset, n);
    }
    return n;
}

} // extern "C"
