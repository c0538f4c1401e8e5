// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ways a copy keeps its data out of sight until it is complete, strongest first, and
// the operations each way is made of. Which way a target folder takes is found out once a
// run (engine/copy_way_choice.h); the safe copy (engine/safe_copy.h) strings the
// operations of that way together. Each operation answers as the system call does: a
// descriptor or 0, or -1 with errno set.

#include <string>
#include <sys/types.h>

namespace brimtag {

enum class copy_way {
    unnamed_file,  // a file without a name (O_TMPFILE), linked under the composed name:
                   // nothing is left by any failure, a kill or a power cut
    hidden_rename, // a hidden temporary name, renamed to the composed name without
                   // replacing (renameat2 RENAME_NOREPLACE)
    hidden_link,   // a hidden temporary name, hard-linked to the composed name (a link
                   // never replaces), then unlinked
    in_place       // the file created under its composed name (O_CREAT|O_EXCL, which never
                   // replaces) and written there: removed on a failure and on SIGTERM,
                   // SIGINT and SIGHUP, but a kill -9 or a power cut leaves it partial
};

// The way's name as the program's messages and tests say it.
const char* copy_way_name(copy_way way);

// The unnamed file way.
int create_unnamed(int folder_fd, mode_t mode);
// The unnamed file of the descriptor gets the name; EEXIST when it is taken.
int link_unnamed(int temp_fd, int folder_fd, const std::string& name);
// Errors by which O_TMPFILE says the file system cannot make unnamed files.
bool unnamed_unsupported(int error);

// The hidden-name ways: a new hidden file, created with O_EXCL and private to its owner;
// its name is put in `name`.
int create_hidden(int folder_fd, mode_t mode, std::string& name);
// The hidden file takes the name without replacing anything: EEXIST when it is taken.
int rename_hidden(int folder_fd, const std::string& hidden, const std::string& name);
// The same by a hard link; the hidden name is unlinked at once after it.
int link_hidden(int folder_fd, const std::string& hidden, const std::string& name);
// Errors by which renameat2 says this file system has no rename without replacing.
bool rename_noreplace_unsupported(int error);
// Errors by which linkat says this file system has no hard links.
bool links_unsupported(int error);

// The in-place way: the file created under its name, never replacing (EEXIST when taken).
int create_in_place(int folder_fd, const std::string& name, mode_t mode);
// Removes the name only while it is still the file of the descriptor, not something
// another program put there after ours was moved away.
void remove_in_place(int folder_fd, const std::string& name, int fd);

} // namespace brimtag
