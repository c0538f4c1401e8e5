// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_store.h"

#include "journal/journal_format.h"
#include "platform/user_folders.h"
#include "text/display_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {
namespace {

constexpr std::string_view name_front = "run-";
constexpr std::string_view open_end = ".journal";
constexpr std::string_view undone_end = ".undone";

// A journal of a million files is about 100 MB; anything far larger is no journal of ours.
constexpr off_t largest_journal = off_t{1} << 30;

std::string error_text(int error) {
    return std::strerror(error);
}

// Empty when the folder may hold journals: this user's own folder that no one else may
// write to.
std::string untrusted_folder(const struct stat& info) {
    if (!S_ISDIR(info.st_mode)) {
        return "is no folder";
    }
    if (info.st_uid != ::geteuid()) {
        return "belongs to another user";
    }
    if ((info.st_mode & 022) != 0) {
        return "may be written by other users";
    }
    return {};
}

std::string folder_problem(const std::string& path, const std::string& what) {
    return "the journal folder " + quoted_for_display(path) + " " + what;
}

} // namespace

std::string journal_folder_path() {
    std::string state = xdg_base_folder("XDG_STATE_HOME", ".local/state");
    if (state.empty()) {
        return {};
    }
    if (state.back() != '/') {
        state += '/';
    }
    return state + "BrimTag";
}

std::string journal_file_name(const journal_file& file) {
    std::string number = std::to_string(file.number);
    if (number.size() < 6) {
        number.insert(0, 6 - number.size(), '0');
    }
    return std::string(name_front) + number + std::string(file.undone ? undone_end : open_end);
}

std::optional<journal_file> parse_journal_file_name(std::string_view name) {
    const std::string_view whole = name;
    if (!name.starts_with(name_front)) {
        return std::nullopt;
    }
    name.remove_prefix(name_front.size());
    journal_file file;
    if (name.ends_with(open_end)) {
        name.remove_suffix(open_end.size());
    } else if (name.ends_with(undone_end)) {
        name.remove_suffix(undone_end.size());
        file.undone = true;
    } else {
        return std::nullopt;
    }
    // Up to 18 digits: the number of the next run can always be made.
    if (name.empty() || name.size() > 18 ||
        name.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char digit : name) {
        file.number = file.number * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (file.number == 0 || journal_file_name(file) != whole) {
        return std::nullopt; // another spelling of a number: not a name we write
    }
    return file;
}

unique_fd open_journal_folder_to_write(const std::string& path, std::string& problem) {
    if (path.empty()) {
        problem = "no home folder is known to keep a journal in";
        return {};
    }
    if (!make_private_folders(path)) {
        problem = folder_problem(path, "cannot be made (" + error_text(errno) + ")");
        return {};
    }
    unique_fd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!folder.is_open() || ::fstat(folder.get(), &info) != 0) {
        const int error = errno;
        problem = folder_problem(path, error == ELOOP || error == ENOTDIR
                                           ? std::string("is a symlink or no folder")
                                           : "cannot be opened (" + error_text(error) + ")");
        return {};
    }
    if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
        ::fchmod(folder.get(), 0700); // our own folder, made wider by hand: private again
        info.st_mode &= ~static_cast<mode_t>(077);
    }
    if (std::string what = untrusted_folder(info); !what.empty()) {
        problem = folder_problem(path, what);
        return {};
    }
    return folder;
}

unique_fd open_journal_folder_to_read(const std::string& path, journal_folder_state& state,
                                      std::string& problem) {
    state = journal_folder_state::refused;
    if (path.empty()) {
        problem = "no home folder is known to find journals in";
        return {};
    }
    unique_fd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.is_open()) {
        const int error = errno;
        if (error == ENOENT) {
            state = journal_folder_state::missing;
            return {};
        }
        problem = folder_problem(path, error == ELOOP || error == ENOTDIR
                                           ? std::string("is a symlink or no folder")
                                           : "cannot be opened (" + error_text(error) + ")");
        return {};
    }
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0) {
        problem = folder_problem(path, "cannot be read (" + error_text(errno) + ")");
        return {};
    }
    if (std::string what = untrusted_folder(info); !what.empty()) {
        problem = folder_problem(path, what);
        return {};
    }
    state = journal_folder_state::opened;
    return folder;
}

std::vector<journal_file> list_journals(int folder_fd) {
    std::vector<journal_file> files;
    const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) {
        return files;
    }
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return files;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::optional<journal_file> file = parse_journal_file_name(entry->d_name)) {
            files.push_back(*file);
        }
    }
    ::closedir(listing);
    std::sort(files.begin(), files.end(), [](const journal_file& a, const journal_file& b) {
        return a.number != b.number ? a.number < b.number : a.undone < b.undone;
    });
    return files;
}

unique_fd create_run_journal(int folder_fd, journal_file& created, std::error_code& error) {
    const std::vector<journal_file> files = list_journals(folder_fd);
    const std::size_t remove = files.size() >= journals_kept ? files.size() - journals_kept + 1 : 0;
    for (std::size_t i = 0; i < remove; ++i) {
        ::unlinkat(folder_fd, journal_file_name(files[i]).c_str(), 0);
    }
    created = journal_file{files.empty() ? 1 : files.back().number + 1, false};
    for (int tries = 0; tries < 100; ++tries, ++created.number) {
        // O_EXCL: a journal is only ever new; O_NOFOLLOW: nor is it written through a link.
        unique_fd journal(::openat(folder_fd, journal_file_name(created).c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                                   0600));
        if (journal.is_open()) {
            // Held while the run writes it, so that an undo never takes a run that goes
            // on; the kernel lets go when the writer closes it or dies.
            ::flock(journal.get(), LOCK_EX | LOCK_NB);
            error.clear();
            return journal;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = {errno, std::system_category()};
    return {};
}

bool journal_being_written(int folder_fd, const journal_file& file) {
    const unique_fd journal(::openat(folder_fd, journal_file_name(file).c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return journal.is_open() && ::flock(journal.get(), LOCK_SH | LOCK_NB) != 0 &&
           errno == EWOULDBLOCK;
}

namespace {

// A journal of the opened folder opened to be read, symlinks refused; O_NONBLOCK: a fifo
// planted under a journal's name must not hang the open.
unique_fd open_journal_to_read(int folder_fd, const journal_file& file, std::string& problem) {
    unique_fd journal(::openat(folder_fd, journal_file_name(file).c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!journal.is_open()) {
        problem =
            errno == ELOOP ? "it is a symlink" : "it cannot be opened (" + error_text(errno) + ")";
    }
    return journal;
}

// The status of an opened journal when it may be one of ours: a regular file of this user
// that only this user may write, and not too large to be a journal.
std::optional<struct stat> trusted_journal(int journal_fd, std::string& problem) {
    struct stat info {};
    std::string why;
    if (::fstat(journal_fd, &info) != 0) {
        why = "it cannot be read (" + error_text(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        why = "it is no regular file";
    } else if (info.st_uid != ::geteuid()) {
        why = "it belongs to another user";
    } else if ((info.st_mode & 022) != 0) {
        why = "other users may write to it";
    } else if (info.st_size > largest_journal) {
        why = "it is far too large to be a journal";
    }
    if (!why.empty()) {
        problem = std::move(why);
        return std::nullopt;
    }
    return info;
}

// The whole text of a trusted journal, read from its start.
std::optional<std::string> journal_text(int journal_fd, const struct stat& info,
                                        std::string& problem) {
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == text.size()) {
            text.resize(done + 4096); // it may have grown since fstat
        }
        const ssize_t got =
            ::pread(journal_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = "it cannot be read (" + error_text(errno) + ")";
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
        if (done > static_cast<std::size_t>(largest_journal)) {
            problem = "it is far too large to be a journal";
            return std::nullopt;
        }
    }
    text.resize(done);
    return text;
}

// Whether the journal's last line is "end": its run ended. The line before it is read
// with it, so that a line that merely ends in those letters is not taken for it.
bool ends_with_end_line(int journal_fd, const struct stat& info) {
    std::string end(1, '\n');
    end += journal_end_line();
    if (info.st_size < static_cast<off_t>(end.size())) {
        return false;
    }
    std::string tail(end.size(), '\0');
    ssize_t got = 0;
    do {
        got = ::pread(journal_fd, tail.data(), tail.size(),
                      info.st_size - static_cast<off_t>(tail.size()));
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(tail.size()) && tail == end;
}

} // namespace

std::optional<std::string> read_journal_file(int folder_fd, const journal_file& file,
                                             std::string& problem) {
    const unique_fd journal = open_journal_to_read(folder_fd, file, problem);
    if (!journal.is_open()) {
        return std::nullopt;
    }
    const std::optional<struct stat> info = trusted_journal(journal.get(), problem);
    if (!info) {
        return std::nullopt;
    }
    return journal_text(journal.get(), *info, problem);
}

std::optional<std::string> read_stopped_journal(int folder_fd, const journal_file& file) {
    std::string problem;
    const unique_fd journal = open_journal_to_read(folder_fd, file, problem);
    if (!journal.is_open()) {
        return std::nullopt;
    }
    // The writer's lock, tried on the descriptor that then reads: a run that goes on
    // is no stopped run. The shared lock is let go when the descriptor is closed.
    if (::flock(journal.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return std::nullopt;
    }
    const std::optional<struct stat> info = trusted_journal(journal.get(), problem);
    if (!info || ends_with_end_line(journal.get(), *info)) {
        return std::nullopt;
    }
    return journal_text(journal.get(), *info, problem);
}

} // namespace brimtag
