// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The run journal: what one copy run created, as a text of lines each ended by LF.
//
//   brimtag-journal 2 <folder>     the format, version 2, and the run's target folder
//   file <name> <device> <inode> <size> <mtime> <ctime> <btime>
//                                  a file the run gave that name in the current folder;
//                                  each time <seconds>.<nanoseconds>, the change and birth
//                                  times "-" where they are not known
//   partial <name> <device> <inode>
//                                  a copy written in place under its name, noted before
//                                  its first byte; a file line of the same name and inode
//                                  follows once it is whole
//   folder <folder>                the files after it went into another folder (the
//                                  target folder was changed while the run went on)
//   end                            the run ended
//
// Folders are absolute paths of the folder itself, without symlinks, "." or ".."; names
// are plain names inside it. Both are written with every byte outside "!" to "~", and
// every "%", as %XX (two capital hex digits), so any name a file system can hold fits in
// one field and a line splits at its single spaces. A journal without "end" is one of a
// run that was killed, or one whose "end" a power cut took (a durable run syncs its lines
// before their names, not the "end" after them); every file line in it still names a
// file the run created, as a line is written only after its file has taken its name.
//
// Version 1 had no change and birth times in its file lines (six fields); such journals
// are still read, and their files compared by what they hold (file_identity.h).

#include "journal/file_identity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimtag {

inline constexpr std::string_view journal_magic = "brimtag-journal";
inline constexpr int journal_version = 2;
inline constexpr int journal_version_without_change_times = 1;

struct journal_entry {
    std::string name;
    file_identity identity; // of a partial line: the device and inode alone
    bool partial = false;

    bool operator==(const journal_entry&) const = default;
};

struct journal_folder {
    std::string path;
    std::vector<journal_entry> files;

    bool operator==(const journal_folder&) const = default;
};

struct run_journal {
    std::vector<journal_folder> folders; // empty only for a journal cut before its header
    bool ended = false;
    int version = journal_version; // the format it was read in, or is written in

    std::size_t file_count() const; // the entries, partial lines included
    bool operator==(const run_journal&) const = default;
};

// The field form of any bytes, and back; unescaping takes only the form escaping gives.
std::string journal_escape(std::string_view bytes);
std::optional<std::string> journal_unescape(std::string_view field);

// An absolute folder path without empty, "." or ".." parts, NUL or a final "/" ("/" alone
// is the root).
bool is_journal_folder_path(std::string_view path);
// A plain name: not empty, at most 255 bytes, no "/" or NUL, neither "." nor "..".
bool is_journal_file_name(std::string_view name);

std::string journal_header_line(std::string_view folder, int version = journal_version);
std::string journal_folder_line(std::string_view folder);
std::string journal_file_line(const journal_entry& entry, int version = journal_version);
// The same line appended to `text`, which keeps its room from one line to the next.
void append_journal_file_line(std::string& text, const journal_entry& entry,
                              int version = journal_version);
std::string journal_end_line();

// The path of a name inside a journal's folder.
std::string journal_entry_path(const std::string& folder, const std::string& name);

// Whether a partial entry of the folder never became whole: no file line of its name and
// inode follows it.
bool stayed_partial(const journal_folder& folder, std::size_t index);

// Calls each(index, entry) for every entry of the folder an undo answers for: a partial
// entry that became whole is left to its file line.
template <typename Each> void for_each_undone_entry(const journal_folder& folder, Each&& each) {
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
        if (!folder.files[i].partial || stayed_partial(folder, i)) {
            each(i, folder.files[i]);
        }
    }
}

// The whole text of a journal, as the writer writes it.
std::string format_journal(const run_journal& journal);

} // namespace brimtag
