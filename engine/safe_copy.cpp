#include "engine/safe_copy.h"

#include "engine/copy_data.h"
#include "platform/errno_sets.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

copy_failure last_failure() {
    return system_failure(errno);
}

// A create or link in the target folder that failed: the folder is gone, the file system
// refuses the name, or something else went wrong.
copy_failure target_failure(int error, const std::string& name) {
    copy_failure why = system_failure(error);
    if (error == ENOENT) {
        why.cause = copy_cause::target_folder_gone;
    } else if (name_refused(error)) {
        why.cause = copy_cause::name_refused;
        why.first_name = name;
    }
    return why;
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
        // No entropy yet (early at boot): the process and the clock still make the name
        // unlikely to be anyone else's, and O_EXCL makes sure it is not.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
               static_cast<std::uint64_t>(now.tv_nsec) ^
               (static_cast<std::uint64_t>(now.tv_sec) << 20);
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

} // namespace

std::optional<copy_failure> safe_copy::prepare(const std::string& source,
                                               const target_folder& folder,
                                               const copy_options& options) {
    discard();
    std::optional<copy_failure> failure = write_temporary(source, folder, options);
    if (failure) {
        discard();
    }
    return failure;
}

std::optional<copy_failure> safe_copy::write_temporary(const std::string& source,
                                                       const target_folder& folder,
                                                       const copy_options& options) {
    folder_ = folder.path();
    // O_NONBLOCK: should a fifo have replaced the source since the file test, opening it
    // returns at once instead of waiting for a writer; fstat then refuses it.
    source_fd_.reset(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!source_fd_.is_open()) {
        copy_failure why = last_failure();
        if (nothing_there(errno)) {
            why.cause = copy_cause::source_vanished;
        }
        return why;
    }
    struct stat info {};
    if (::fstat(source_fd_.get(), &info) != 0) {
        return last_failure();
    }
    if (!S_ISREG(info.st_mode)) {
        return failure_of(copy_cause::source_not_file);
    }
    // While the data is written the file never allows more than the source does. An
    // unnamed file can only be reached through this process's descriptors, so it may bear
    // the source's bits from the start; a hidden name is kept to its owner until renamed.
    if (std::optional<copy_failure> failure = create_temporary(folder, options, info.st_mode)) {
        return failure;
    }
    const std::uint64_t size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    if (std::error_code error = copy_file_data(source_fd_.get(), temp_fd_.get(), size, events_)) {
        copy_failure why = failure_of(copy_cause::system_error);
        why.error = error;
        return why;
    }
    keep_metadata(temp_fd_.get(), info, created_mode_);
    source_fd_.reset();
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::create_temporary(const target_folder& folder,
                                                        const copy_options& options,
                                                        mode_t source_mode) {
    if (options.strongest_way == copy_way::unnamed_file && unnamed_files_linkable()) {
        created_mode_ = source_mode & 0777;
        temp_fd_.reset(::openat(folder.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, created_mode_));
        if (temp_fd_.is_open()) {
            return std::nullopt;
        }
        if (!unnamed_unsupported(errno)) {
            return target_failure(errno, {});
        }
    }
    // A hidden name needs removing on failure, also after the search has let go of the
    // folder: keep a handle of our own.
    hidden_folder_fd_.reset(::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0));
    if (!hidden_folder_fd_.is_open()) {
        return last_failure();
    }
    created_mode_ = source_mode & 0600;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = hidden_temp_name();
        // O_EXCL: the temporary name must be new, or we would write into someone's file.
        temp_fd_.reset(::openat(hidden_folder_fd_.get(), name.c_str(),
                                O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                created_mode_));
        if (temp_fd_.is_open()) {
            temp_name_ = std::move(name);
            if (options.cleanup != nullptr &&
                options.cleanup->add(cleanup_entry_, hidden_folder_fd_.get(), temp_name_)) {
                cleanup_ = options.cleanup;
            }
            return std::nullopt;
        }
        if (errno != EEXIST) {
            return target_failure(errno, {});
        }
    }
    return system_failure(EEXIST);
}

std::optional<copy_failure> safe_copy::take_name(const target_folder& folder,
                                                 const std::string& name, take_result& result) {
    result = take_result::name_in_use;
    events_.taking_name(folder_, name);
    int outcome = 0;
    if (temp_name_.empty()) {
        outcome = link_unnamed(folder, name);
    } else {
        outcome = ::renameat2(hidden_folder_fd_.get(), temp_name_.c_str(), folder.fd(),
                              name.c_str(), RENAME_NOREPLACE);
        if (outcome != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // No rename without replacing here: a hard link cannot replace either.
            outcome =
                ::linkat(hidden_folder_fd_.get(), temp_name_.c_str(), folder.fd(), name.c_str(), 0);
            if (outcome == 0) {
                ::unlinkat(hidden_folder_fd_.get(), temp_name_.c_str(), 0);
            }
        }
        if (outcome == 0) {
            forget_hidden_name();
        }
    }
    if (outcome != 0) {
        if (errno == EEXIST) {
            return std::nullopt;
        }
        return target_failure(errno, name);
    }
    result = take_result::taken;
    events_.name_taken(folder_, name);
    close_all();
    return std::nullopt;
}

int safe_copy::link_unnamed(const target_folder& folder, const std::string& name) const {
    // Recent kernels link an unnamed file by its descriptor alone (AT_EMPTY_PATH) when the
    // caller opened it itself; older ones ask for a privilege and answer ENOENT, and then
    // the link goes through /proc.
    const int outcome = ::linkat(temp_fd_.get(), "", folder.fd(), name.c_str(), AT_EMPTY_PATH);
    if (outcome == 0 || errno != ENOENT) {
        return outcome;
    }
    std::array<char, 64> proc_path{};
    std::snprintf(proc_path.data(), proc_path.size(), "/proc/self/fd/%d", temp_fd_.get());
    return ::linkat(AT_FDCWD, proc_path.data(), folder.fd(), name.c_str(), AT_SYMLINK_FOLLOW);
}

void safe_copy::forget_hidden_name() {
    if (cleanup_ != nullptr) {
        cleanup_->drop(cleanup_entry_);
        cleanup_ = nullptr;
    }
    temp_name_.clear();
}

void safe_copy::discard() {
    if (!temp_name_.empty() && hidden_folder_fd_.is_open()) {
        ::unlinkat(hidden_folder_fd_.get(), temp_name_.c_str(), 0);
    }
    forget_hidden_name();
    close_all();
}

void safe_copy::close_all() {
    temp_fd_.reset();
    source_fd_.reset();
    hidden_folder_fd_.reset();
    folder_.clear();
}

} // namespace brimtag
