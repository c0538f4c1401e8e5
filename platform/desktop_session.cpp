// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_session.h"

#include <cerrno>
#include <cstddef>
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

// How long a display on another host may take to accept; a local socket answers at once.
constexpr int connect_timeout_ms = 2000;

// Waits for a non-blocking connect to finish; true when it was accepted.
bool connected(int fd, int started) {
    if (started == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd wait{fd, POLLOUT, 0};
    int ready = 0;
    while ((ready = ::poll(&wait, 1, connect_timeout_ms)) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    return ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// A local stream socket at that path; abstract: in the abstract namespace (Linux), where
// X servers listen first.
bool local_socket_answers(const std::string& path, bool abstract) {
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
    const bool answered =
        connected(fd, ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length));
    ::close(fd);
    return answered;
}

bool tcp_answers(const std::string& host, int port) {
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
            answered = connected(fd, ::connect(fd, at->ai_addr, at->ai_addrlen));
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return answered;
}

// DISPLAY is [host]:number[.screen]; an empty host or "unix" is this machine's socket,
// a host that is a path (host/unix forms aside) is the socket itself.
bool x_display_answers(const std::string& display) {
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
        return local_socket_answers(display, false) || local_socket_answers(host, false);
    }
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return local_socket_answers(socket, true) || local_socket_answers(socket, false);
    }
    return tcp_answers(host, 6000 + std::stoi(number));
}

bool wayland_display_answers(const std::string& name) {
    if (name.front() == '/') {
        return local_socket_answers(name, false);
    }
    const char* runtime = named("XDG_RUNTIME_DIR");
    return runtime != nullptr && local_socket_answers(std::string(runtime) + "/" + name, false);
}

} // namespace

bool has_desktop_session() {
    return named("DISPLAY") != nullptr || named("WAYLAND_DISPLAY") != nullptr;
}

display_answers reachable_displays() {
    display_answers answers;
    if (const char* display = named("DISPLAY")) {
        answers.x11 = x_display_answers(display);
    }
    if (const char* wayland = named("WAYLAND_DISPLAY")) {
        answers.wayland = wayland_display_answers(wayland);
    }
    return answers;
}

} // namespace brimtag
