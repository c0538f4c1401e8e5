#include "engine/safe_copy.h"

#include "engine/copy_data.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

before_name_taken_hook name_hook = nullptr;
bool unnamed_allowed = true;

// The hidden temporary file of the copy in progress, for remove_temporary_copy().
std::array<char, 4096> signal_path{};
volatile std::sig_atomic_t signal_path_set = 0;

void remember_for_signals(const std::string& folder, const std::string& name) {
    signal_path_set = 0;
    const std::string path = folder + "/" + name;
    if (path.size() < signal_path.size()) {
        std::memcpy(signal_path.data(), path.c_str(), path.size() + 1);
        signal_path_set = 1;
    }
}

void forget_for_signals() {
    signal_path_set = 0;
}

std::error_code last_error() {
    return {errno, std::system_category()};
}

void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// An unnamed file can only be given a name through /proc (linkat with AT_EMPTY_PATH needs
// a privilege on the kernels we run on), so without /proc we use hidden names.
bool unnamed_files_linkable() {
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

// Errors by which O_TMPFILE says the file system cannot make unnamed files.
bool unnamed_unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

std::string hidden_temp_name() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static std::uint64_t serial = 0;
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++serial ^
               static_cast<std::uint64_t>(::time(nullptr));
    }
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), ".brimtag-%016llx.part",
                  static_cast<unsigned long long>(bits));
    return text.data();
}

// The process's file mode creation mask, read once from /proc (calling umask() to read it
// would change it for a moment under the other threads). 022 when it cannot be read.
mode_t creation_mask() {
    static const mode_t mask = [] {
        std::FILE* status = std::fopen("/proc/self/status", "re");
        unsigned int value = 022;
        if (status != nullptr) {
            std::array<char, 256> line{};
            while (std::fgets(line.data(), line.size(), status) != nullptr) {
                if (std::sscanf(line.data(), "Umask: %o", &value) == 1) {
                    break;
                }
            }
            std::fclose(status);
        }
        return static_cast<mode_t>(value & 0777);
    }();
    return mask;
}

// Keeps the source's permission bits and times. The bits are set only where the file was
// not already created with them (the creation mask took some away, or a hidden file was
// kept private while written). A file system that cannot store them (FAT, say) still gets
// the copy, as other copy tools do.
void keep_metadata(int fd, const struct stat& source, mode_t created_mode) {
    const mode_t wanted = source.st_mode & 0777;
    if ((created_mode & ~creation_mask()) != wanted) {
        ::fchmod(fd, wanted);
    }
    const std::array<timespec, 2> times{source.st_atim, source.st_mtim};
    ::futimens(fd, times.data());
}

// Whether an unnamed file can be linked by its descriptor alone (AT_EMPTY_PATH), which
// recent kernels allow for files the caller opened itself; older ones ask for a privilege
// and answer ENOENT, and then the link goes through /proc.
bool empty_path_links = true;

} // namespace

void set_before_name_taken_hook(before_name_taken_hook hook) {
    name_hook = hook;
}

void set_unnamed_temporaries_allowed(bool allowed) {
    unnamed_allowed = allowed;
}

void remove_temporary_copy() noexcept {
    if (signal_path_set != 0) {
        ::unlink(signal_path.data());
    }
}

std::error_code safe_copy::prepare(const std::string& source, const target_folder& folder) {
    discard();
    std::error_code error = write_temporary(source, folder);
    if (error) {
        discard();
    }
    return error;
}

std::error_code safe_copy::write_temporary(const std::string& source, const target_folder& folder) {
    folder_ = folder.path();
    // O_NONBLOCK: should a fifo have replaced the source since the file test, opening it
    // returns at once instead of waiting for a writer; fstat then refuses it.
    source_fd_ = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (source_fd_ < 0) {
        return last_error();
    }
    struct stat info {};
    if (::fstat(source_fd_, &info) != 0) {
        return last_error();
    }
    if (!S_ISREG(info.st_mode)) {
        return std::make_error_code(std::errc::operation_not_supported);
    }
    // While the data is written the file never allows more than the source does. An
    // unnamed file can only be reached through this process's descriptors, so it may bear
    // the source's bits from the start; a hidden name is kept to its owner until renamed.
    if (std::error_code error = create_temporary(folder, info.st_mode)) {
        return error;
    }
    const std::uint64_t size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    if (std::error_code error = copy_file_data(source_fd_, temp_fd_, size)) {
        return error;
    }
    keep_metadata(temp_fd_, info, created_mode_);
    close_fd(source_fd_);
    return {};
}

std::error_code safe_copy::create_temporary(const target_folder& folder, mode_t source_mode) {
    if (unnamed_allowed && unnamed_files_linkable()) {
        created_mode_ = source_mode & 0777;
        temp_fd_ = ::openat(folder.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, created_mode_);
        if (temp_fd_ >= 0) {
            return {};
        }
        if (!unnamed_unsupported(errno)) {
            return last_error();
        }
    }
    // A hidden name needs removing on failure, also after the search has let go of the
    // folder: keep a handle of our own.
    hidden_folder_fd_ = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    if (hidden_folder_fd_ < 0) {
        return last_error();
    }
    created_mode_ = source_mode & 0600;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = hidden_temp_name();
        // O_EXCL: the temporary name must be new, or we would write into someone's file.
        temp_fd_ = ::openat(hidden_folder_fd_, name.c_str(),
                            O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, created_mode_);
        if (temp_fd_ >= 0) {
            temp_name_ = std::move(name);
            remember_for_signals(folder_, temp_name_);
            return {};
        }
        if (errno != EEXIST) {
            return last_error();
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code safe_copy::take_name(const target_folder& folder, const std::string& name,
                                     take_result& result) {
    result = take_result::name_in_use;
    if (name_hook != nullptr) {
        name_hook(folder_, name);
    }
    int outcome = 0;
    if (temp_name_.empty()) {
        outcome = link_unnamed(folder, name);
    } else {
        outcome = ::renameat2(hidden_folder_fd_, temp_name_.c_str(), folder.fd(), name.c_str(),
                              RENAME_NOREPLACE);
        if (outcome != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // No rename without replacing here: a hard link cannot replace either.
            outcome = ::linkat(hidden_folder_fd_, temp_name_.c_str(), folder.fd(), name.c_str(), 0);
            if (outcome == 0) {
                ::unlinkat(hidden_folder_fd_, temp_name_.c_str(), 0);
            }
        }
        if (outcome == 0) {
            forget_for_signals();
            temp_name_.clear();
        }
    }
    if (outcome != 0) {
        return errno == EEXIST ? std::error_code{} : last_error();
    }
    result = take_result::taken;
    close_all();
    return {};
}

int safe_copy::link_unnamed(const target_folder& folder, const std::string& name) const {
    if (empty_path_links) {
        const int outcome = ::linkat(temp_fd_, "", folder.fd(), name.c_str(), AT_EMPTY_PATH);
        if (outcome == 0 || errno != ENOENT) {
            return outcome;
        }
    }
    std::array<char, 64> proc_path{};
    std::snprintf(proc_path.data(), proc_path.size(), "/proc/self/fd/%d", temp_fd_);
    const int outcome =
        ::linkat(AT_FDCWD, proc_path.data(), folder.fd(), name.c_str(), AT_SYMLINK_FOLLOW);
    if (outcome == 0) {
        empty_path_links = false; // this kernel wants the privilege: go through /proc
    }
    return outcome;
}

void safe_copy::discard() {
    if (!temp_name_.empty() && hidden_folder_fd_ >= 0) {
        ::unlinkat(hidden_folder_fd_, temp_name_.c_str(), 0);
        forget_for_signals();
    }
    temp_name_.clear();
    close_all();
}

void safe_copy::close_all() {
    close_fd(temp_fd_);
    close_fd(source_fd_);
    close_fd(hidden_folder_fd_);
    folder_.clear();
}

} // namespace brimtag
