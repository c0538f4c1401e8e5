// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sync_folder.h"

#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace brimtag {
namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

} // namespace

std::error_code sync_folder(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return last_error();
    }
    if ((flags & O_PATH) == 0) {
        return ::fsync(fd) == 0 ? std::error_code() : last_error();
    }
    // The name "." resolved from fd reaches the held folder itself, even if it was renamed
    // meanwhile.
    const unique_fd folder(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open()) {
        return last_error();
    }
    // errno is read while the return value is built, before folder's destructor calls close, which
    // could overwrite it.
    return ::fsync(folder.get()) == 0 ? std::error_code() : last_error();
}

} // namespace brimtag
