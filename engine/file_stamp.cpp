// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_stamp.h"

#include "photo/photo_library.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimtag {

std::optional<file_moment> moment_of_file(const std::string& source, stamp_source from,
                                          std::error_code& error) {
    error.clear();
    struct stat info {};
    if (from != stamp_source::photo_taken) {
        if (::stat(source.c_str(), &info) != 0) {
            error = std::error_code(errno, std::system_category());
            return std::nullopt;
        }
        return file_moment{local_date_time_of(info.st_mtim.tv_sec), false};
    }
    // One descriptor for both times. O_NONBLOCK: a FIFO swapped in for the file since it
    // was tested does not hold the run.
    const unique_fd fd(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.is_open() || ::fstat(fd.get(), &info) != 0) {
        error = std::error_code(errno, std::system_category());
        return std::nullopt;
    }
    if (std::optional<local_date_time> taken = read_capture_time_from_library(fd.get())) {
        return file_moment{*taken, false};
    }
    return file_moment{local_date_time_of(info.st_mtim.tv_sec), true};
}

} // namespace brimtag
