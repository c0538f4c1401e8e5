// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The target folder of a copy, held open while names are tried in it: the entry test and
// the taking of a name then address the same folder, however its path changes meanwhile,
// and neither has to walk the whole path again.

#include "engine/file_tests.h"
#include "platform/unique_fd.h"

#include <string>
#include <sys/types.h>
#include <system_error>

namespace brimtag {

class target_folder {
public:
    target_folder() = default;
    target_folder(const target_folder&) = delete;
    target_folder& operator=(const target_folder&) = delete;

    // The folder test by opening: present when the path (symlinks followed) is a folder,
    // which is then held. A path equal to the one held answers present at once. `error`
    // as for folder_test (engine/file_tests.h).
    test_answer open(const std::string& path, std::error_code& error);

    // The same test made afresh, for a folder held from an earlier copy: when that path
    // still leads to the folder held, it stays held (one stat instead of an open);
    // otherwise the folder the path leads to now is opened.
    test_answer reopen(const std::string& path, std::error_code& error);

    bool is_open() const { return fd_.is_open(); }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }

    // The held folder's device and inode, read once for as long as it is held; false, with
    // errno set, when they cannot be read.
    bool identity(dev_t& device, ino_t& inode) const;

    // The entry test for a plain name in the folder: anything of that name, symlinks not
    // followed. `error` says why there is no answer.
    test_answer entry_test(const std::string& name, std::error_code& error) const;

private:
    unique_fd fd_;
    std::string path_;
    mutable bool identified_ = false;
    mutable dev_t device_ = 0;
    mutable ino_t inode_ = 0;
};

} // namespace brimtag
