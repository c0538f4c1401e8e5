// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A second start of the program without arguments, while the window of the first runs,
// asks that window to come to the front (the desktop convention) instead of ending
// unseen. The request goes through a socket beside the instance lock, in the same
// private folder, so only this user can ask.

#include <functional>
#include <string>

namespace brimtag {

// The socket beside the instance lock of that base name; empty when there is no lock
// folder or the path is too long for a socket.
std::string window_socket_path(const std::string& base_name);

// Asks the window of the running instance to come to the front; true when it answered
// that it did (a running batch has no window and does not answer).
bool ask_running_window_to_raise(const std::string& base_name);

// The window's side: a listening socket at window_socket_path, or -1 when none can be
// made. The caller holds the instance lock, so a socket left by an instance that died is
// removed first.
int listen_for_raise_requests(const std::string& base_name);

// Takes one waiting connection from the listening socket without waiting: the requester's
// descriptor (non-blocking), or -1 when none waits.
int accept_raise_requester(int listener);

// Reads what the requester has sent so far into `received`, never waiting for more: a
// requester that says nothing must not hold up the window, so the caller calls again when
// the descriptor is readable. Once the request is whole, raise runs and the requester is
// told. True when the requester is done with (answered, or it sent something else, or it
// went away): the caller then stops watching the descriptor and closes it.
bool serve_raise_requester(int requester, std::string& received,
                           const std::function<void()>& raise);

// Closes the listening socket and removes it.
void stop_listening_for_raise_requests(int listener, const std::string& base_name);

} // namespace brimtag
