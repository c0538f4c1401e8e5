// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/safe_copy.h"

#include "engine/verify_copy.h"

#include "engine/close_behind.h"
#include "engine/copy_data.h"
#include "engine/copy_holes.h"
#include "engine/copy_permissions.h"
#include "platform/errno_sets.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

copy_failure last_failure() {
    return system_failure(errno);
}

// Whether the held folder is gone: removed, and only our descriptor keeps it.
bool folder_removed(int folder_fd) {
    struct stat info {};
    return ::fstat(folder_fd, &info) == 0 && info.st_nlink == 0;
}

// A create or link in the target folder that failed: the folder is gone, the file system
// refuses the name, or something else went wrong. FUSE drivers of FAT and exFAT answer a
// name they cannot store with EPERM or ENOENT; both come here only after a file of our
// own was made in the same folder, so neither permission nor the folder is the matter.
copy_failure target_failure(int error, int folder_fd, const std::string& name) {
    copy_failure why = system_failure(error);
    if (error == ENOENT && folder_removed(folder_fd)) {
        why.cause = copy_cause::target_folder_gone;
    } else if (!name.empty() && (name_refused(error) || error == EPERM || error == ENOENT)) {
        why.cause = copy_cause::name_refused;
        why.first_name = name;
    } else if (error == ENOENT) {
        why.cause = copy_cause::target_folder_gone;
    }
    return why;
}

// Keeps the source's permission bits, ACL, user.* attributes and times. The bits are set
// only where the file, as its status read after creation shows it (`made`; null when it
// could not be read), does not bear them already: the creation mask or a default ACL of
// the folder took some away, or the file was kept private while written. A file system
// that cannot store them (FAT, say) still gets the copy, as other copy tools do; one that
// takes no ACL gets the copy with its group bits narrowed (copy_permissions.h).
acl_outcome keep_metadata(int from, int fd, const struct stat& source, const struct stat* made) {
    const mode_t wanted = source.st_mode & 0777;
    if (made == nullptr || (made->st_mode & 07777) != wanted) {
        ::fchmod(fd, wanted);
    }
    const acl_outcome acl = keep_acl_and_attributes(from, fd, wanted);
    const std::array<timespec, 2> times{source.st_atim, source.st_mtim};
    ::futimens(fd, times.data());
    return acl;
}

} // namespace

void safe_copy::adopt_unnamed(int fd, const std::string& folder, const struct stat& file,
                              bool durable, std::function<void(int)> closer) {
    discard();
    temp_fd_.reset(fd);
    folder_ = folder;
    way_ = copy_way::unnamed_file;
    file_info_ = file;
    file_info_known_ = true;
    durable_ = durable;
    closer_ = std::move(closer);
    prepared_ = true;
}

std::optional<copy_failure> safe_copy::make_durable() {
    // fsync rather than fdatasync: the permission bits and times belong to the copy too.
    if (!durable() && ::fsync(temp_fd_.get()) != 0) {
        return last_failure();
    }
    durable_ = true;
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::verify(const std::string& source) {
    if (way_ == copy_way::in_place) {
        verify_source_ = source;
        return std::nullopt;
    }
    if (!verified_) {
        differs_ = verify_copy(temp_fd_.get(), source);
        verified_ = true;
    }
    return differs_;
}

void safe_copy::read_back_already(std::optional<copy_failure> differs) {
    differs_ = std::move(differs);
    verified_ = true;
}

unnamed_answer write_unnamed_copy(const std::string& source, int folder_fd, std::uint64_t largest,
                                  bool write_behind, unnamed_copy& made, std::error_code& error) {
    const unique_fd from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!from.is_open()) {
        error = std::error_code(errno, std::system_category());
        return unnamed_answer::failed;
    }
    struct stat info {};
    if (::fstat(from.get(), &info) != 0) {
        error = std::error_code(errno, std::system_category());
        return unnamed_answer::failed;
    }
    if (!S_ISREG(info.st_mode)) {
        return unnamed_answer::not_regular;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > largest || source_has_holes(from.get(), info)) {
        return unnamed_answer::at_its_turn;
    }
    unique_fd to(create_unnamed(folder_fd, info.st_mode & 0777));
    if (!to.is_open()) {
        error = std::error_code(errno, std::system_category());
        return unnamed_unsupported(errno) ? unnamed_answer::unsupported : unnamed_answer::failed;
    }
    // The file's identity for the run's observers, and the bits it was given.
    struct stat file {};
    if (::fstat(to.get(), &file) != 0) {
        error = std::error_code(errno, std::system_category());
        return unnamed_answer::failed;
    }
    // Nobody observes a worker thread: the events go nowhere.
    const copy_events unheard(source, 0, 0);
    error = copy_file_data(from.get(), to.get(), info, unheard, data_pace::quiet);
    if (error) {
        return unnamed_answer::failed;
    }
    // Nobody hears a worker: the run says so when it takes the copy over.
    const bool acl_refused =
        keep_metadata(from.get(), to.get(), info, &file) == acl_outcome::narrowed;
    if (write_behind && size > 0) {
        // Only started here, in the worker: the group's flush then finds the data on its way
        // and costs little more than the journal's commit.
        ::sync_file_range(to.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // The source as it was before the read: its turn compares it with this, so that a
    // source written or grown meanwhile is copied afresh at its turn.
    made = unnamed_copy{to.release(), info, file, acl_refused};
    return unnamed_answer::made;
}

std::optional<copy_failure> safe_copy::prepare(const std::string& source,
                                               const target_folder& folder,
                                               const copy_options& options, copy_way way) {
    discard();
    folder_ = folder.path();
    way_ = way;
    cleanup_ = options.cleanup;
    write_behind_ = options.durable;
    // Our own handle: the failure cleanup must reach the folder after the search has let
    // go of its own.
    folder_fd_.reset(::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0));
    std::optional<copy_failure> failure =
        folder_fd_.is_open() ? open_source(source) : last_failure();
    if (!failure && way != copy_way::in_place) {
        failure = write_temporary(folder);
    }
    if (failure) {
        discard();
        return failure;
    }
    prepared_ = true;
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::open_source(const std::string& source) {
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
    if (::fstat(source_fd_.get(), &source_info_) != 0) {
        return last_failure();
    }
    if (!S_ISREG(source_info_.st_mode)) {
        return failure_of(copy_cause::source_not_file);
    }
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::write_temporary(const target_folder& folder) {
    // While the data is written the file never allows more than the source does. An
    // unnamed file can only be reached through this process's descriptors, so it may bear
    // the source's bits from the start; a hidden name is kept to its owner until renamed.
    if (way_ == copy_way::unnamed_file) {
        temp_fd_.reset(create_unnamed(folder.fd(), source_info_.st_mode & 0777));
    } else {
        temp_fd_.reset(create_hidden(folder_fd_.get(), source_info_.st_mode & 0600, temp_name_));
        if (temp_fd_.is_open()) {
            keep_for_signals(temp_name_);
        }
    }
    if (!temp_fd_.is_open()) {
        return target_failure(errno, folder_fd_.get(), {});
    }
    read_file_info(temp_fd_.get());
    if (std::optional<copy_failure> failure = write_data(temp_fd_.get())) {
        return failure;
    }
    source_fd_.reset();
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::write_data(int to) {
    const data_pace pace = write_behind_ ? data_pace::durable : data_pace::reporting;
    if (std::error_code error = copy_file_data(source_fd_.get(), to, source_info_, events_, pace)) {
        cancelled_ = error == std::errc::operation_canceled;
        copy_failure why =
            failure_of(cancelled_ ? copy_cause::cancelled : copy_cause::system_error);
        why.error = error;
        return why;
    }
    if (keep_metadata(source_fd_.get(), to, source_info_,
                      file_info_known_ ? &file_info_ : nullptr) == acl_outcome::narrowed) {
        events_.acl_refused(folder_);
    }
    return std::nullopt;
}

std::optional<copy_failure> safe_copy::take_name(const target_folder& folder,
                                                 const std::string& name, take_result& result,
                                                 bool announce) {
    result = take_result::name_in_use;
    if (announce) {
        events_.taking_name(folder_, name);
    }
    if (way_ == copy_way::in_place) {
        return take_in_place(folder, name, result);
    }
    if (take_with_temporary(folder, name) != 0) {
        if (errno == EEXIST) {
            return std::nullopt;
        }
        return target_failure(errno, folder.fd(), name);
    }
    result = take_result::taken;
    tell_named(folder, name, temp_fd_.get());
    close_all();
    return std::nullopt;
}

// The file's status, read from the file itself once it was created: the name it is given
// may lead elsewhere a moment later, the descriptor never does. Its identity (device,
// inode, type) is what the observers go by; the bits it was created with tell whether
// they must be set.
void safe_copy::read_file_info(int file_fd) {
    file_info_known_ = ::fstat(file_fd, &file_info_) == 0;
}

void safe_copy::tell_named(const target_folder& folder, const std::string& name, int file_fd) {
    if (!file_info_known_) {
        file_info_known_ = file_fd >= 0 && ::fstat(file_fd, &file_info_) == 0;
    }
    dev_t device = 0;
    ino_t inode = 0;
    const bool identified = folder.identity(device, inode);
    events_.name_taken(named_copy{{},
                                  folder_,
                                  folder.fd(),
                                  identified ? device : 0,
                                  identified ? inode : 0,
                                  name,
                                  file_info_known_ ? &file_info_ : nullptr,
                                  file_fd});
}

// Before the first byte: the journal names the file, so that a later run can tell it apart
// should a kill leave it partial.
void safe_copy::tell_writing_in_place(const target_folder& folder, const std::string& name) {
    dev_t device = 0;
    ino_t inode = 0;
    if (!file_info_known_ || !folder.identity(device, inode)) {
        return;
    }
    events_.writing_in_place(
        named_copy{{}, folder_, folder.fd(), device, inode, name, &file_info_});
}

int safe_copy::take_with_temporary(const target_folder& folder, const std::string& name) {
    int outcome = 0;
    switch (way_) {
    case copy_way::unnamed_file:
        return link_unnamed(temp_fd_.get(), folder.fd(), name);
    case copy_way::hidden_rename:
        outcome = rename_hidden(folder_fd_.get(), temp_name_, name);
        break;
    case copy_way::hidden_link:
    case copy_way::in_place:
        outcome = link_hidden(folder_fd_.get(), temp_name_, name);
        break;
    }
    if (outcome == 0) {
        forget_for_signals();
        temp_name_.clear();
    }
    return outcome;
}

std::optional<copy_failure> safe_copy::take_in_place(const target_folder& folder,
                                                     const std::string& name, take_result& result) {
    unique_fd file(create_in_place(folder_fd_.get(), name, source_info_.st_mode & 0600));
    if (!file.is_open()) {
        // A name taken between the entry test and here counts as taken, as on every way.
        return errno == EEXIST
                   ? std::nullopt
                   : std::optional<copy_failure>(target_failure(errno, folder_fd_.get(), name));
    }
    keep_for_signals(name);
    read_file_info(file.get());
    tell_writing_in_place(folder, name);
    if (::lseek(source_fd_.get(), 0, SEEK_SET) != 0) {
        copy_failure why = last_failure();
        remove_in_place(folder_fd_.get(), name, file.get());
        forget_for_signals();
        return why;
    }
    std::optional<copy_failure> failure = write_data(file.get());
    if (!failure && !verify_source_.empty()) {
        // Written under its name: read back once on the disk, and removed if it differs.
        failure = ::fsync(file.get()) == 0 ? verify_copy(file.get(), verify_source_)
                                           : std::optional<copy_failure>(last_failure());
    }
    if (failure) {
        remove_in_place(folder_fd_.get(), name, file.get());
        forget_for_signals();
        if (cancelled_) {
            close_behind(file.release()); // its name is gone: Cancel waits no longer
        }
        return failure;
    }
    forget_for_signals();
    result = take_result::taken;
    tell_named(folder, name, file.get());
    close_all();
    return std::nullopt;
}

void safe_copy::keep_for_signals(const std::string& name) {
    if (cleanup_ != nullptr && cleanup_->add(cleanup_entry_, folder_fd_.get(), name)) {
        kept_in_ = cleanup_;
    }
}

void safe_copy::forget_for_signals() {
    if (kept_in_ != nullptr) {
        kept_in_->drop(cleanup_entry_);
        kept_in_ = nullptr;
    }
}

void safe_copy::discard() {
    if (!temp_name_.empty() && folder_fd_.is_open()) {
        ::unlinkat(folder_fd_.get(), temp_name_.c_str(), 0);
    }
    forget_for_signals();
    temp_name_.clear();
    // A cancelled copy's file bears no name now: Cancel waits no longer for its close.
    if (cancelled_ && !closer_) {
        close_behind(temp_fd_.release());
    }
    close_all();
}

void safe_copy::close_all() {
    forget_for_signals();
    if (closer_ && temp_fd_.is_open()) {
        closer_(temp_fd_.release());
    }
    closer_ = nullptr;
    durable_ = false;
    cancelled_ = false;
    verified_ = false;
    differs_.reset();
    verify_source_.clear();
    file_info_known_ = false;
    temp_fd_.reset();
    source_fd_.reset();
    folder_fd_.reset();
    folder_.clear();
    prepared_ = false;
}

} // namespace brimtag
