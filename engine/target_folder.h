#pragma once

// The target folder of a copy, held open while names are tried in it: the entry test and
// the taking of a name then address the same folder, however its path changes meanwhile,
// and neither has to walk the whole path again.

#include "engine/file_tests.h"

#include <string>

namespace brimtag {

class target_folder {
public:
    target_folder() = default;
    ~target_folder() { close(); }
    target_folder(const target_folder&) = delete;
    target_folder& operator=(const target_folder&) = delete;

    // The folder test by opening: present when the path (symlinks followed) is a folder,
    // which is then held. A path equal to the one held answers present at once.
    test_answer open(const std::string& path);

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // The entry test for a plain name in the folder: anything of that name, symlinks not
    // followed.
    test_answer entry_test(const std::string& name) const;

private:
    void close();

    int fd_ = -1;
    std::string path_;
};

} // namespace brimtag
