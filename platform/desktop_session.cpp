// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_session.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimtag {
namespace {

const char* named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

using steady = std::chrono::steady_clock;

// How long the whole probe may take. A display may accept the connection and never
// answer (a stopped server; anyone can bind the abstract socket of an unused display
// number): such a display counts as unreachable once this has passed, so neither a
// batch nor an undo ever hangs on it.
constexpr std::chrono::milliseconds probe_limit{2000};

// What a display is asked on connecting; any answer at all shows that it is served.
// X: a connection set-up of protocol 11.0 without authorisation, least significant byte
// first (the server answers "Success", "Failed" or "Authenticate").
constexpr unsigned char x_setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Wayland: wl_display.sync (object 1, request 0, 12 bytes) with the new callback object 2,
// in the host's byte order; the compositor answers with the callback's "done".
std::string wayland_sync() {
    const std::uint32_t words[3] = {1u, 12u << 16, 2u};
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

std::string x_greeting() {
    return std::string(reinterpret_cast<const char*>(x_setup), sizeof x_setup);
}

// Waits until the socket is ready for `events` or the deadline passes.
bool ready(int fd, short events, steady::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd, events, 0};
        const int got = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got == 1 && (wait.revents & events) != 0;
    }
}

// Finishes a non-blocking connect, sends the greeting and waits for the first byte of an
// answer; true when one came before the deadline.
bool answers(int fd, int started, const std::string& greeting, steady::time_point deadline) {
    if (started != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) {
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (!ready(fd, POLLOUT, deadline) ||
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            return false;
        }
    }
    if (::send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(greeting.size())) {
        return false;
    }
    char byte = 0;
    while (ready(fd, POLLIN, deadline)) {
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return got == 1;
    }
    return false;
}

// A local stream socket at that path; abstract: in the abstract namespace (Linux), where
// X servers listen first.
bool local_socket_answers(const std::string& path, bool abstract, const std::string& greeting,
                          steady::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const bool answered = answers(
        fd, ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length), greeting, deadline);
    ::close(fd);
    return answered;
}

bool tcp_answers(const std::string& host, int port, steady::time_point deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool answered = false;
    for (const addrinfo* at = found; at != nullptr && !answered; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                at->ai_protocol);
        if (fd >= 0) {
            answered =
                answers(fd, ::connect(fd, at->ai_addr, at->ai_addrlen), x_greeting(), deadline);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return answered;
}

// DISPLAY is [host]:number[.screen]; an empty host or "unix" is this machine's socket,
// a host that is a path (host/unix forms aside) is the socket itself.
bool x_display_answers(const std::string& display, steady::time_point deadline) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string number = rest.substr(0, digits);
    if (number.empty() || number.size() > 5 ||
        (digits != std::string::npos && rest[digits] != '.')) {
        return false;
    }
    if (!host.empty() && host.front() == '/') {
        return local_socket_answers(display, false, x_greeting(), deadline) ||
               local_socket_answers(host, false, x_greeting(), deadline);
    }
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return local_socket_answers(socket, true, x_greeting(), deadline) ||
               local_socket_answers(socket, false, x_greeting(), deadline);
    }
    return tcp_answers(host, 6000 + std::stoi(number), deadline);
}

bool wayland_display_answers(const std::string& name, steady::time_point deadline) {
    if (name.front() == '/') {
        return local_socket_answers(name, false, wayland_sync(), deadline);
    }
    const char* runtime = named("XDG_RUNTIME_DIR");
    return runtime != nullptr &&
           local_socket_answers(std::string(runtime) + "/" + name, false, wayland_sync(), deadline);
}

} // namespace

bool has_desktop_session() {
    return named("DISPLAY") != nullptr || named("WAYLAND_DISPLAY") != nullptr;
}

display_answers reachable_displays() {
    const steady::time_point deadline = steady::now() + probe_limit;
    display_answers found;
    if (const char* display = named("DISPLAY")) {
        found.x11 = x_display_answers(display, deadline);
    }
    if (const char* wayland = named("WAYLAND_DISPLAY")) {
        found.wayland = wayland_display_answers(wayland, deadline);
    }
    return found;
}

} // namespace brimtag
