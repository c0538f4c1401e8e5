// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal of one run, written as the run goes (journal_format.h). Nothing is written
// until the first file has taken its name; then each file is appended by one write of its
// own straight after it took its name, so no buffer of ours holds what a kill would lose,
// and a journal never names a file before the run made it. In a run whose copies are put
// on stable storage, the lines written so far are synced (and the journal's folder, once,
// for the new journal) each time the run is about to put its names there (sync_lines):
// a power cut never leaves a name on the disk that the journal lacks. The end of the run
// writes "end", synced with the lines still unsynced if there are any; one that follows
// lines already synced is left to the system's pace, as a journal that lost it reads as
// a stopped run's, whose files are all there to undo. A run that leaves its copies to the
// system's own pace (--no-sync) leaves its journal so too, and pays no flush for it. A journal that
// cannot be written never stops the run: the writer stops, keeps the lines written so far whole,
// and hands out why once.

#include "journal/file_identity.h"
#include "journal/journal_format.h"
#include "platform/unique_fd.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace brimtag {

class journal_writer {
public:
    // The journals go into that folder (journal_folder_path(), in a program); `durable`:
    // the journal is put on stable storage when it ends.
    explicit journal_writer(std::string journal_folder, bool durable = true);
    ~journal_writer() { finish(); }
    journal_writer(const journal_writer&) = delete;
    journal_writer& operator=(const journal_writer&) = delete;

    // A file the run has just given that name in its target folder, held open as folder_fd
    // (folder_path: the folder's path as the run knows it). Without an identity it is read
    // from the name, symlinks not followed; a name that holds no regular file any more is
    // not the run's file and is left out.
    void record(const std::string& folder_path, int folder_fd, const std::string& name,
                const file_identity& identity);
    void record(const std::string& folder_path, int folder_fd, const std::string& name);
    // The same, for a folder whose device and inode the caller knows.
    void record(const std::string& folder_path, int folder_fd, dev_t folder_device,
                ino_t folder_inode, const std::string& name, const file_identity& identity);
    // The same for a folder known by its path alone, which is opened to look at the name.
    void record(const std::string& folder_path, const std::string& name);
    // A copy written in place that has just taken its name, before its first byte: named
    // by its device and inode alone, so that a kill leaving it partial can be told later.
    void record_partial(const std::string& folder_path, int folder_fd, dev_t folder_device,
                        ino_t folder_inode, const std::string& name, const struct stat& file);

    // When durable: the lines written so far put on stable storage, and the journal's
    // folder with the journal's name the first time; nothing when they are there already.
    // Safe from any thread while the run records.
    void sync_lines();

    // "end", then, when durable, what sync_lines has not synced yet; later records are
    // left out.
    void finish();

    // Why the journal could not be written, given out once, so that a run says it once;
    // in the form it is shown, its paths quoted (text/display_text.h).
    std::optional<std::string> take_failure();
    bool failed() const { return failed_; }

    // The journal file, empty until the first file was recorded.
    const std::string& path() const { return path_; }

private:
    const struct stat* held_folder(const std::string& folder_path);
    void record_entry(const std::string& folder_path, int folder_fd, dev_t folder_device,
                      ino_t folder_inode, const journal_entry& entry);
    bool start();
    bool enter_folder(const std::string& folder_path, int folder_fd, dev_t folder_device,
                      ino_t folder_inode);
    void append(const std::string& text);
    void fail(std::string why);
    void fail_out_of_memory() noexcept;
    void sync_written() noexcept;
    bool sync_failed() const { return sync_out_of_memory_ || !sync_failure_.empty(); }

    std::string folder_;
    bool durable_;
    std::string path_;
    unique_fd folder_fd_;
    unique_fd journal_fd_;
    off_t written_ = 0;
    // What sync_lines may see of the run's thread: the journal while it is open, the
    // bytes written whole, those synced, and why a sync failed (told by finish).
    std::mutex sync_lock_;
    std::atomic<off_t> lines_end_{0};
    off_t synced_to_ = 0;
    bool folder_synced_ = false;
    std::string sync_failure_;
    bool sync_out_of_memory_ = false;
    std::error_code folder_sync_error_;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool failure_told_ = false;
    std::string failure_;
    std::string pending_header_;
    std::string line_; // the text of the last line written, keeping its room for the next
    // The target folder the last file line belongs to.
    bool in_folder_ = false;
    dev_t folder_device_ = 0;
    ino_t folder_inode_ = 0;
    // The target folder last known by its path alone, kept open while that path still
    // leads to it, so that each file costs no open of its own.
    std::string held_path_;
    unique_fd held_fd_;
    struct stat held_info_ {};
};

} // namespace brimtag
