// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_writer.h"

#include "journal/journal_format.h"
#include "journal/journal_store.h"
#include "platform/descriptor_path.h"

#include "engine/copy_events.h"
#include "platform/sync_folder.h"
#include "text/display_text.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

// The folder's own path, symlinks resolved, from what the descriptor is open on; the path
// the run knows, resolved, where /proc cannot tell. Empty when neither gives a plain path.
std::string own_path(const std::string& folder_path, int folder_fd) {
    // The descriptor is asked first because it still refers to the folder the run wrote into, even
    // if folder_path leads elsewhere by now.
    std::string path = path_of_descriptor(folder_fd);
    if (path.empty()) {
        if (char* resolved = ::realpath(folder_path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    // realpath runs only when the descriptor gave nothing, so a descriptor path that fails this
    // check is not replaced by folder_path.
    return is_journal_folder_path(path) ? path : std::string();
}

} // namespace

journal_writer::journal_writer(std::string journal_folder, bool durable)
    : folder_(std::move(journal_folder)), durable_(durable) {}

void journal_writer::record(const std::string& folder_path, const std::string& name) {
    if (failed_ || finished_) {
        return;
    }
    const struct stat* folder_info = held_folder(folder_path);
    if (folder_info == nullptr) {
        return;
    }
    file_identity identity;
    mode_t mode = 0;
    // The name is looked up in the held descriptor, so the identity belongs to the folder whose
    // device and inode are passed on below.
    if (!read_identity(held_fd_.get(), name.c_str(), identity, mode) || !S_ISREG(mode)) {
        return;
    }
    record(folder_path, held_fd_.get(), folder_info->st_dev, folder_info->st_ino, name, identity);
}

// The folder at that path, opened the first time and again only when the path leads to
// another folder than the one held (the run moved on, or the folder was replaced).
const struct stat* journal_writer::held_folder(const std::string& folder_path) {
    if (held_fd_.is_open() && held_path_ == folder_path) {
        struct stat info {};
        // The path is looked up anew for each file. Device and inode are enough to compare because
        // the open descriptor keeps the old folder's inode in use, so its number cannot pass to a
        // new folder meanwhile.
        if (::stat(folder_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_dev == held_info_.st_dev && info.st_ino == held_info_.st_ino) {
            return &held_info_;
        }
    }
    held_fd_.reset();
    held_path_.clear();
    unique_fd folder(::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.is_open()) {
        fail("the target folder cannot be opened to note a copy (" +
             std::string(std::strerror(errno)) + ")");
        return nullptr;
    }
    if (::fstat(folder.get(), &held_info_) != 0) {
        fail("the target folder cannot be read (" + std::string(std::strerror(errno)) + ")");
        return nullptr;
    }
    try {
        // Copying the path can throw, so it comes before the descriptor is kept: an open held_fd_
        // means that held_path_ and held_info_ describe that same folder.
        held_path_ = folder_path;
    } catch (...) {
        fail_out_of_memory();
        return nullptr;
    }
    held_fd_ = std::move(folder);
    return &held_info_;
}

void journal_writer::record(const std::string& folder_path, int folder_fd,
                            const std::string& name) {
    file_identity identity;
    mode_t mode = 0;
    if (!read_identity(folder_fd, name.c_str(), identity, mode) || !S_ISREG(mode)) {
        return;
    }
    record(folder_path, folder_fd, name, identity);
}

void journal_writer::record(const std::string& folder_path, int folder_fd, const std::string& name,
                            const file_identity& identity) {
    if (failed_ || finished_ || !is_journal_file_name(name)) {
        return;
    }
    struct stat folder_info {};
    if (::fstat(folder_fd, &folder_info) != 0) {
        fail("the target folder cannot be read (" + std::string(std::strerror(errno)) + ")");
        return;
    }
    record(folder_path, folder_fd, folder_info.st_dev, folder_info.st_ino, name, identity);
}

void journal_writer::record(const std::string& folder_path, int folder_fd, dev_t folder_device,
                            ino_t folder_inode, const std::string& name,
                            const file_identity& identity) {
    try {
        record_entry(folder_path, folder_fd, folder_device, folder_inode,
                     journal_entry{name, identity, false});
    } catch (...) {
        fail_out_of_memory();
    }
}

void journal_writer::record_partial(const std::string& folder_path, int folder_fd,
                                    dev_t folder_device, ino_t folder_inode,
                                    const std::string& name, const struct stat& file) {
    try {
        journal_entry entry{name, {}, true};
        entry.identity.device = static_cast<std::uint64_t>(file.st_dev);
        entry.identity.inode = static_cast<std::uint64_t>(file.st_ino);
        record_entry(folder_path, folder_fd, folder_device, folder_inode, entry);
    } catch (...) {
        fail_out_of_memory();
    }
}

void journal_writer::record_entry(const std::string& folder_path, int folder_fd,
                                  dev_t folder_device, ino_t folder_inode,
                                  const journal_entry& entry) {
    if (failed_ || finished_ || !is_journal_file_name(entry.name)) {
        return;
    }
    // The order matters: enter_folder picks the header text by whether the journal was started,
    // and start then sets that flag. A first folder whose path cannot be found fails before a
    // journal is created.
    if (!enter_folder(folder_path, folder_fd, folder_device, folder_inode) ||
        (!started_ && !start())) {
        return;
    }
    // A waiting header and the file's line go out as one text, so a write that stops partway cuts
    // both. Two files in one folder give header and line, then a line alone.
    line_.assign(pending_header_);
    append_journal_file_line(line_, entry);
    append(line_);
    pending_header_.clear();
}

bool journal_writer::enter_folder(const std::string& folder_path, int folder_fd,
                                  dev_t folder_device, ino_t folder_inode) {
    // Compared by device and inode, not by path, so two spellings of one folder's path share a
    // header.
    if (in_folder_ && folder_device == folder_device_ && folder_inode == folder_inode_) {
        return true;
    }
    const std::string path = own_path(folder_path, folder_fd);
    if (path.empty()) {
        fail("the target folder's own path cannot be found");
        return false;
    }
    pending_header_ = started_ ? journal_folder_line(path) : journal_header_line(path);
    in_folder_ = true;
    folder_device_ = folder_device;
    folder_inode_ = folder_inode;
    return true;
}

bool journal_writer::start() {
    started_ = true;
    // sync_lines may run on another thread and reads the descriptors under this lock, so they are
    // assigned under it.
    const std::lock_guard<std::mutex> hold(sync_lock_);
    std::string problem;
    folder_fd_ = open_journal_folder_to_write(folder_, problem);
    if (!folder_fd_.is_open()) {
        fail(problem);
        return false;
    }
    journal_file file;
    std::error_code error;
    journal_fd_ = create_run_journal(folder_fd_.get(), file, error);
    path_ = folder_ + "/" + journal_file_name(file);
    if (!journal_fd_.is_open()) {
        fail("the journal " + quoted_for_display(path_) + " cannot be made (" + error.message() +
             ")");
        return false;
    }
    return true;
}

void journal_writer::append(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(journal_fd_.get(), text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // errno is saved because ftruncate may overwrite it. A write of no bytes sets no errno
            // and is told as a full disk.
            const int error = wrote < 0 ? errno : ENOSPC;
            // Whole lines only: a cut line would make the journal unreadable.
            if (done > 0 && ::ftruncate(journal_fd_.get(), written_) != 0) {
                fail("the journal " + quoted_for_display(path_) + " is cut inside a line");
                return;
            }
            fail("the journal " + quoted_for_display(path_) + " cannot be written (" +
                 std::strerror(error) + ")");
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // written_ moves only once the whole text is out, so it is the length a cut goes back to: with
    // 120 bytes whole and 30 of an 80-byte text written before an error, the file shrinks from 150
    // to 120.
    written_ += static_cast<off_t>(text.size());
    // Published with release for sync_written, which may run on another thread: a length loaded
    // there covers only bytes already handed to the system.
    lines_end_.store(written_, std::memory_order_release);
}

void journal_writer::sync_lines() {
    if (!durable_) {
        return;
    }
    const std::lock_guard<std::mutex> hold(sync_lock_);
    // No journal is open before the first record or after finish. After one failed sync no other
    // is tried, and finish tells the reason.
    if (!journal_fd_.is_open() || sync_failed()) {
        return;
    }
    sync_written();
}

// The lines written whole so far, then the journal's folder once; with sync_lock_ held.
// Why the journal could not be synced is kept for finish to tell.
void journal_writer::sync_written() noexcept {
    // Read before fdatasync: a line appended while the flush runs may not be covered by it, so it
    // counts as unsynced and is left to a later sync.
    const off_t upto = lines_end_.load(std::memory_order_acquire);
    if (upto > synced_to_) {
        if (::fdatasync(journal_fd_.get()) != 0) {
            const int error = errno;
            try {
                sync_failure_ = "the journal " + quoted_for_display(path_) + " cannot be synced (" +
                                std::strerror(error) + ")";
            } catch (...) {
                sync_failure_.clear();
                sync_out_of_memory_ = true;
            }
            return;
        }
        synced_to_ = upto;
    }
    if (!folder_synced_) {
        // Marked done even if the sync fails, so it is tried once. The error is kept apart from
        // sync_failure_: finish reports it as an event and does not count the journal as failed.
        folder_synced_ = true;
        folder_sync_error_ = sync_folder(folder_fd_.get());
    }
}

void journal_writer::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (!journal_fd_.is_open()) {
        return;
    }
    // The length before "end" is added. With 200 bytes of lines and synced_to_ at 200, "end" is
    // not flushed; with synced_to_ at 120, one flush takes the remaining lines and "end" together.
    const off_t lines_end = written_;
    if (!failed_) {
        try {
            append(journal_end_line());
        } catch (...) {
            fail_out_of_memory();
        }
    }
    // Held until the descriptors are closed, so sync_lines on another thread either finishes first
    // or finds no open journal.
    const std::lock_guard<std::mutex> hold(sync_lock_);
    if (durable_) {
        // "end" alone is not worth a flush of its own (see the header).
        if (synced_to_ < lines_end && !sync_failed()) {
            sync_written();
        }
        if (sync_out_of_memory_) {
            fail_out_of_memory();
        } else if (!sync_failure_.empty()) {
            fail(std::move(sync_failure_));
        }
        if (folder_sync_error_) {
            copy_events({}, 0, 0).folder_not_synced(folder_, folder_sync_error_);
        }
    }
    journal_fd_.reset();
    folder_fd_.reset();
    held_fd_.reset();
}

void journal_writer::fail(std::string why) {
    // The first reason stays: a sync failure told by finish does not replace an earlier write
    // failure.
    if (!failed_) {
        failed_ = true;
        failure_ = std::move(why);
    }
}

void journal_writer::fail_out_of_memory() noexcept {
    // Unlike fail, this replaces an earlier reason. The assignment may itself throw, and then
    // failed_ alone still stops the writer.
    failed_ = true;
    try {
        failure_ = "out of memory";
    } catch (...) {
    }
}

std::optional<std::string> journal_writer::take_failure() {
    if (!failed_ || failure_told_) {
        return std::nullopt;
    }
    failure_told_ = true;
    return failure_;
}

} // namespace brimtag
