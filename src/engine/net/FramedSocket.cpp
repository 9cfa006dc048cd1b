#include "engine/net/FramedSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

namespace Corvel {
namespace {

bool WaitConnected(int descriptor, std::chrono::milliseconds timeout) {
    pollfd entry{.fd = descriptor, .events = POLLOUT, .revents = 0};
    if (poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    return getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

int ConnectTo(const addrinfo& candidate, std::chrono::milliseconds timeout) {
    const int descriptor = socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, candidate.ai_protocol);
    if (descriptor < 0) {
        return -1;
    }
    const int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    const int started = connect(descriptor, candidate.ai_addr, candidate.ai_addrlen);
    if (started != 0 && (errno != EINPROGRESS || !WaitConnected(descriptor, timeout))) {
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, flags);
    const int noDelay = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    return descriptor;
}

} // namespace

FramedSocket::~FramedSocket() {
    if (_descriptor >= 0) {
        close(_descriptor);
    }
}

std::optional<std::pair<std::string, std::uint16_t>> FramedSocket::SplitAddress(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const auto portText = address.substr(colon + 1);
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0) {
        return std::nullopt;
    }
    return std::pair{std::string(address.substr(0, colon)), port};
}

FramedSocket::ConnectResult FramedSocket::Connect(std::string_view address, std::chrono::milliseconds timeout) {
    if (_descriptor >= 0) {
        return ConnectResult::Connected;
    }
    const auto parts = SplitAddress(address);
    if (!parts) {
        return ConnectResult::BadAddress;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const auto port = std::to_string(parts->second);
    if (getaddrinfo(parts->first.c_str(), port.c_str(), &hints, &found) != 0) {
        return ConnectResult::BadAddress;
    }
    for (const addrinfo* candidate = found; candidate && _descriptor < 0 && !_closed; candidate = candidate->ai_next) {
        _descriptor = ConnectTo(*candidate, timeout);
    }
    freeaddrinfo(found);
    if (_descriptor < 0) {
        return ConnectResult::NoAnswer;
    }
    if (_closed) {
        shutdown(_descriptor, SHUT_RDWR);
    }
    return ConnectResult::Connected;
}

bool FramedSocket::Send(std::string_view message) {
    if (!IsOpen() || message.size() > MaxMessageSize) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(message.size());
    std::string frame;
    frame.reserve(message.size() + 4);
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    frame.append(message);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const auto written = send(_descriptor, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool FramedSocket::ReadExactly(char* into, std::size_t count) {
    std::size_t read = 0;
    while (read < count) {
        if (!IsOpen()) {
            return false;
        }
        const auto got = recv(_descriptor, into + read, count - read, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        read += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::string> FramedSocket::Receive() {
    unsigned char header[4];
    if (!ReadExactly(reinterpret_cast<char*>(header), sizeof(header))) {
        return std::nullopt;
    }
    const std::uint32_t size = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                               (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    if (size > MaxMessageSize) {
        return std::nullopt;
    }
    std::string message(size, '\0');
    if (!ReadExactly(message.data(), size)) {
        return std::nullopt;
    }
    return message;
}

void FramedSocket::Close() {
    if (_closed.exchange(true)) {
        return;
    }
    // Wakes a thread that is blocked reading it.
    if (const int descriptor = _descriptor; descriptor >= 0) {
        shutdown(descriptor, SHUT_RDWR);
    }
}

} // namespace Corvel
