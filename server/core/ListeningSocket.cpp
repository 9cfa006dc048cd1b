#include "server/core/ListeningSocket.h"

#include "server/core/Addresses.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace Corvel::Server {

namespace {

enum class Kind { Alone, Sharing, Probe };

/// A socket bound to the port, listening unless it is a probe, which only tells that the port is free: a probe shares
/// it with nobody, so that its bind fails while another listens there, shared or not.
int Listen(const std::string& host, int port, std::string_view service, Kind kind) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    const std::string bare = host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
    addrinfo* found = nullptr;
    const auto number = std::to_string(port);
    if (getaddrinfo(bare.c_str(), number.c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error(fmt::format("The {} cannot find the address {}", service, host));
    }
    const int descriptor =
        socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol);
    bool listening = false;
    if (descriptor >= 0) {
        const int reuse = 1;
        setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        if (kind == Kind::Sharing) {
            setsockopt(descriptor, SOL_SOCKET, SO_REUSEPORT, &reuse, sizeof(reuse));
        }
        // "::" takes IPv4 too, whatever the system's default for IPv6 sockets.
        const int alsoIpv4 = 0;
        if (found->ai_family == AF_INET6) {
            setsockopt(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &alsoIpv4, sizeof(alsoIpv4));
        }
        listening = bind(descriptor, found->ai_addr, found->ai_addrlen) == 0 &&
                    (kind == Kind::Probe || listen(descriptor, SOMAXCONN) == 0);
    }
    freeaddrinfo(found);
    if (!listening) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        throw std::runtime_error(fmt::format("The {} cannot listen on {} port {}", service, host, port));
    }
    return descriptor;
}

} // namespace

int OpenListeningSocket(const std::string& host, int port, std::string_view service) {
    return Listen(host, port, service, Kind::Alone);
}

std::vector<int> OpenListeningSockets(const std::string& host, int port, int count, std::string_view service) {
    // A port that another server listens on, even one that shares its own, is refused: the system would let a second
    // server of the same user share it, and each would be handed some of the other's players.
    const int probe = Listen(host, port, service, Kind::Probe);
    port = LocalPort(probe);
    close(probe);
    std::vector<int> sockets;
    try {
        while (static_cast<int>(sockets.size()) < count) {
            sockets.push_back(Listen(host, port, service, Kind::Sharing));
        }
    } catch (...) {
        for (const int socket : sockets) {
            close(socket);
        }
        throw;
    }
    return sockets;
}

int OpenSharingSocket(const std::string& host, int port, std::string_view service) {
    return Listen(host, port, service, Kind::Sharing);
}

int LocalPort(int socket) {
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

std::string AddressKey(const sockaddr_storage& peer) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (peer.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text.data(), text.size());
        return text.data();
    }
    if (peer.ss_family != AF_INET6) {
        return {};
    }
    in6_addr address = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        inet_ntop(AF_INET, &address.s6_addr[12], text.data(), text.size());
        return text.data();
    }
    std::array<unsigned char, 16> bytes{};
    std::memcpy(bytes.data(), address.s6_addr, bytes.size());
    if (IsSixToFour(bytes)) {
        inet_ntop(AF_INET, &address.s6_addr[2], text.data(), text.size());
        return text.data();
    }
    constexpr int NetworkBytes = 8;
    std::memset(&address.s6_addr[NetworkBytes], 0, sizeof(address.s6_addr) - NetworkBytes);
    inet_ntop(AF_INET6, &address, text.data(), text.size());
    return fmt::format("{}/64", text.data());
}

} // namespace Corvel::Server
