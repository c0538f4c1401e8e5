// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_way.h"

#include "engine/hidden_names.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h> // renameat2
#include <unistd.h>

namespace brimtag {

int create_hidden(int folder_fd, mode_t mode, std::string& name) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = hidden_temp_name();
        // O_EXCL: the temporary name must be new, or we would write into someone's file.
        const int fd = ::openat(folder_fd, candidate.c_str(),
                                O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0) {
                name = std::move(candidate);
            }
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

int rename_hidden(int folder_fd, const std::string& hidden, const std::string& name) {
    return ::renameat2(folder_fd, hidden.c_str(), folder_fd, name.c_str(), RENAME_NOREPLACE);
}

int link_hidden(int folder_fd, const std::string& hidden, const std::string& name) {
    const int outcome = ::linkat(folder_fd, hidden.c_str(), folder_fd, name.c_str(), 0);
    if (outcome == 0) {
        // The second name goes at once; should a kill come first, the next run into the
        // folder removes it as a dead writer's temporary file.
        ::unlinkat(folder_fd, hidden.c_str(), 0);
    }
    return outcome;
}

bool rename_noreplace_unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool links_unsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ||
           error == EMLINK;
}

} // namespace brimtag
