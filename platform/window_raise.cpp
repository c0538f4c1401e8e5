// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_raise.h"

#include "platform/instance_lock.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimtag {
namespace {

constexpr std::string_view request = "raise\n";
constexpr std::string_view answer = "raised\n";

bool fill_address(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // An exact fit is refused as well: the path needs one byte for its NUL, which comes from the
    // zeroed struct.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A window that says nothing must not hold up the second start for long.
void limit_waits(int fd, int seconds) {
    // The limit counts per blocking call, not for the whole exchange; a recv that runs out fails
    // with EAGAIN, which read_line treats as the end.
    timeval limit{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool send_text(int fd, std::string_view text) {
    // MSG_NOSIGNAL turns a peer that has gone into an EPIPE error instead of a SIGPIPE that could
    // end the program. A partial send counts as failure.
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Reads up to the first line end (at most the expected text's length).
std::string read_line(int fd, std::size_t most) {
    std::string text;
    char c = 0;
    // Takes one byte per call so that nothing after the line end is consumed. A closed connection,
    // an error or a timeout returns what came so far, which then fails the caller's comparison.
    while (text.size() < most) {
        const ssize_t got = ::recv(fd, &c, 1, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text += c;
        if (c == '\n') {
            break;
        }
    }
    return text;
}

} // namespace

std::string window_socket_path(const std::string& base_name) {
    const std::string lock = instance_lock_path(base_name);
    if (lock.empty()) {
        return {};
    }
    // Cuts as many bytes as ".lock" has without looking at them, so the lock path must end that
    // way: "x.lock" becomes "x.socket".
    const std::string path =
        lock.substr(0, lock.size() - std::string_view(".lock").size()) + ".socket";
    sockaddr_un address{};
    return fill_address(path, address) ? path : std::string();
}

bool ask_running_window_to_raise(const std::string& base_name) {
    sockaddr_un address{};
    if (!fill_address(window_socket_path(base_name), address)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    limit_waits(fd, 5);
    const bool raised =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send_text(fd, request) && read_line(fd, answer.size()) == answer;
    ::close(fd);
    return raised;
}

int listen_for_raise_requests(const std::string& base_name) {
    const std::string path = window_socket_path(base_name);
    sockaddr_un address{};
    if (!fill_address(path, address)) {
        return -1;
    }
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    // bind creates the socket file and refuses a path that already exists, hence the unlink before
    // it.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int accept_raise_requester(int listener) {
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // Only an interrupted call is repeated; an empty queue returns -1 at once when the
        // listener is non-blocking.
        if (client >= 0 || errno != EINTR) {
            return client;
        }
    }
}

// The caller keeps received between calls for the same requester: "rai" returns false once the
// socket is drained, and a later "se\n" completes the request.
bool serve_raise_requester(int requester, std::string& received,
                           const std::function<void()>& raise) {
    char buffer[16];
    for (;;) {
        const ssize_t got = ::recv(requester, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false; // nothing more yet: called again when there is
        }
        if (got <= 0) {
            return true; // gone, or broken
        }
        received.append(buffer, static_cast<std::size_t>(got));
        if (received.size() >= request.size()) {
            break;
        }
        // A wrong start such as "rax" ends the exchange at once rather than waiting for six bytes.
        if (!std::string_view(request).starts_with(received)) {
            return true; // not a request of ours
        }
    }
    // Bytes after the request are ignored.
    if (std::string_view(received).substr(0, request.size()) == request) {
        raise();
        // A few bytes into an empty socket buffer: the send does not wait either.
        ::send(requester, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return true;
}

void stop_listening_for_raise_requests(int listener, const std::string& base_name) {
    // Without a listener the path is left alone, as a socket there may belong to another instance.
    if (listener >= 0) {
        ::close(listener);
        ::unlink(window_socket_path(base_name).c_str());
    }
}

} // namespace brimtag
