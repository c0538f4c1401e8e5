// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// Closes the descriptor when the scope ends, whatever the way out.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool close_checked() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool read_all(int fd, std::string& content) {
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

bool write_all(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The path of the file to replace: a symbolic link is followed to the file it names, also
// when that file does not exist yet (the save then creates it, as for a missing file).
bool resolve_target(const std::string& path, std::string& target) {
    target = path;
    // The kernel gives up on a chain of more than 40 links; so do we.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (link.front() != '/' && slash != std::string::npos) {
            link = target.substr(0, slash + 1) + link;
        }
        target = link;
    }
    return false;
}

bool write_temporary(int fd, const std::string& content, const struct stat* previous) {
    const mode_t mode = previous != nullptr ? (previous->st_mode & 07777) : 0600;
    if (::fchmod(fd, mode) != 0) {
        return false;
    }
    if (previous != nullptr &&
        (previous->st_uid != ::geteuid() || previous->st_gid != ::getegid())) {
        // Only root can give the file back to its owner; for anyone else the owner is
        // already the user, and a group that cannot be kept is not worth losing a save.
        [[maybe_unused]] const int ignored = ::fchown(fd, previous->st_uid, previous->st_gid);
    }
    // The data reaches the disk before the rename, so a crash leaves either the previous
    // file or the new one, never an empty file under the name. The folder itself is not
    // synced: after a crash the previous file may come back, which loses only this save.
    return write_all(fd, content) && ::fsync(fd) == 0;
}

} // namespace

bool profile_is_read_only(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

loaded_profile load_profile(const std::string& path) {
    loaded_profile result;
    // O_NONBLOCK: a FIFO under the name must not hang the program; it is no file anyway.
    file_descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? profile_read_status::missing
                                                              : profile_read_status::unreadable;
        return result;
    }
    struct stat info {};
    std::string content;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !read_all(fd.get(), content)) {
        result.status = profile_read_status::unreadable;
        return result;
    }
    result.status = profile_read_status::read;
    result.document = profile_document::parse(content);
    return result;
}

bool store_profile(const std::string& path, const profile_document& document) {
    std::string target;
    if (!resolve_target(path, target)) {
        return false;
    }
    struct stat previous {};
    const bool had_file = ::stat(target.c_str(), &previous) == 0;
    if (had_file && (!S_ISREG(previous.st_mode) || profile_is_read_only(target))) {
        return false;
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    // mkostemp creates the name with O_EXCL: no other file is ever opened or replaced here.
    file_descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return false;
    }
    const bool written =
        write_temporary(fd.get(), document.serialize(), had_file ? &previous : nullptr);
    if (!fd.close_checked() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace brimtag
