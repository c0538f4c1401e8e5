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

// Takes one request from the listening socket: when it is a request to come to the front,
// raise runs and the requester is told. Never waits long for a requester that says
// nothing.
void serve_raise_request(int listener, const std::function<void()>& raise);

// Closes the listening socket and removes it.
void stop_listening_for_raise_requests(int listener, const std::string& base_name);

} // namespace brimtag
