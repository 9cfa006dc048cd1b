#include "server/support/Flood.h"

#include "server/support/LoopbackIpv6.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace Corvel::Server {
namespace {

constexpr int ConnectMilliseconds = 1000;
/// What the server takes to close a connection that it refuses at the door.
constexpr auto RefusalTime = std::chrono::milliseconds(300);
constexpr int BatchSize = 16;

/// Finishes the connection of a socket bound to its source, within a second; the blocking socket, or -1.
int Connected(int descriptor, const sockaddr* to, socklen_t size) {
    if (connect(descriptor, to, size) != 0 && errno != EINPROGRESS) {
        close(descriptor);
        return -1;
    }
    pollfd entry{.fd = descriptor, .events = POLLOUT, .revents = 0};
    int error = 0;
    socklen_t length = sizeof(error);
    if (poll(&entry, 1, ConnectMilliseconds) != 1 ||
        getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

/// From an address of the loopback prefix, which no interface carries, so the socket binds it freely; only once the
/// prefix is routed to loopback, so that what the server answers comes back here.
int ConnectFromIpv6(const std::string& from, int port) {
    if (!LoopbackIpv6::Has(from) || !LoopbackIpv6::WhyNot().empty()) {
        return -1;
    }
    const int descriptor = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int freely = 1;
    sockaddr_in6 source{.sin6_family = AF_INET6};
    inet_pton(AF_INET6, from.c_str(), &source.sin6_addr);
    sockaddr_in6 to{
        .sin6_family = AF_INET6, .sin6_port = htons(static_cast<uint16_t>(port)), .sin6_addr = in6addr_loopback};
    if (descriptor < 0 || setsockopt(descriptor, IPPROTO_IPV6, IPV6_FREEBIND, &freely, sizeof(freely)) != 0 ||
        bind(descriptor, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0) {
        close(descriptor);
        return -1;
    }
    return Connected(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

} // namespace

bool IsClosed(int descriptor) {
    pollfd entry{.fd = descriptor, .events = POLLIN | POLLRDHUP, .revents = 0};
    if (poll(&entry, 1, 0) <= 0) {
        return false;
    }
    char byte = 0;
    const auto got = recv(descriptor, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds within) {
    for (const auto until = std::chrono::steady_clock::now() + within; !done();) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> FloodAddresses(int count) {
    std::vector<std::string> addresses;
    for (int index = 0; index < count; ++index) {
        addresses.push_back(fmt::format("127.0.{}.{}", 1 + index / 250, 1 + index % 250));
    }
    return addresses;
}

Flood::Flood(std::vector<std::string> from, int port) : _from(std::move(from)), _port(port) {}

Flood::~Flood() {
    _stopping = true;
    if (_holder.joinable()) {
        _holder.join();
    }
    for (const int descriptor : _open) {
        close(descriptor);
    }
}

int ConnectFrom(const std::string& from, int port) {
    if (from.find(':') != std::string::npos) {
        return ConnectFromIpv6(from, port);
    }
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in source{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (descriptor < 0 || bind(descriptor, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0) {
        close(descriptor);
        return -1;
    }
    return Connected(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

int Flood::Connect() {
    return ConnectFrom(_from[_next++ % _from.size()], _port);
}

void Flood::Open(int count) {
    std::vector<int> opened;
    for (int index = 0; index < count; ++index) {
        if (const int descriptor = Connect(); descriptor >= 0) {
            opened.push_back(descriptor);
        }
    }
    std::this_thread::sleep_for(RefusalTime);
    const std::lock_guard lock(_mutex);
    _open.insert(_open.end(), opened.begin(), opened.end());
    Reap();
}

void Flood::HoldAllItCan() {
    _holder = std::thread([this] {
        while (!_stopping) {
            std::vector<int> opened;
            for (int index = 0; index < BatchSize; ++index) {
                if (const int descriptor = Connect(); descriptor >= 0) {
                    opened.push_back(descriptor);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::lock_guard lock(_mutex);
            _open.insert(_open.end(), opened.begin(), opened.end());
            Reap();
        }
    });
}

void Flood::Reap() {
    const auto closed = std::ranges::remove_if(_open, [this](int descriptor) {
        if (!IsClosed(descriptor)) {
            return false;
        }
        close(descriptor);
        ++_refused;
        return true;
    });
    _open.erase(closed.begin(), closed.end());
}

int Flood::Held() {
    const std::lock_guard lock(_mutex);
    Reap();
    return static_cast<int>(_open.size());
}

int Flood::Refused() {
    const std::lock_guard lock(_mutex);
    Reap();
    return _refused;
}

} // namespace Corvel::Server
