// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by a test (LD_PRELOAD): every fsync of a folder fails with
// EIO, as on a disk going bad, while the files themselves sync as ever.

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

extern "C" int fsync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    using fsync_call = int (*)(int);
    static const fsync_call real = [] {
        fsync_call call = nullptr;
        void* found = ::dlsym(RTLD_NEXT, "fsync");
        std::memcpy(&call, &found, sizeof call);
        return call;
    }();
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd);
}
