#include "server/support/HeldPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Corvel::Server {
namespace {

/// A socket bound with SO_REUSEADDR to the address, not inherited, or a server that the tests start as a process of
/// its own would hold the port after this ends; -1 when it could not be bound.
template <class Address>
int Bound(int family, const Address& address) {
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    const int no = 0;
    if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        (family == AF_INET6 && ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no) != 0) ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        if (socket >= 0) {
            ::close(socket);
        }
        errno = error;
        return -1;
    }
    return socket;
}

} // namespace

HeldPort::HeldPort() {
    // Every address of the port too, where the machine has IPv6, for a server that listens on all of them: no client
    // that binds another loopback address before it connects is given the port either. The port is asked for every
    // address first, so that the system picks one that no socket holds on any address (a connection of another
    // test's from 127.0.1.1 holds its port there alone, and would keep the port from every address), then taken on
    // loopback beside it; where that fails all the same, another is asked for.
    constexpr int Tries = 64;
    for (int tried = 0; tried < Tries && _number == 0; ++tried) {
        sockaddr_in6 everywhere{.sin6_family = AF_INET6, .sin6_port = 0};
        _everywhere = Bound(AF_INET6, everywhere);
        if (_everywhere >= 0) {
            socklen_t length = sizeof everywhere;
            ::getsockname(_everywhere, reinterpret_cast<sockaddr*>(&everywhere), &length);
        }
        sockaddr_in loopback{
            .sin_family = AF_INET, .sin_port = everywhere.sin6_port, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        _socket = Bound(AF_INET, loopback);
        if (_socket < 0) {
            const std::string why = std::strerror(errno);
            if (_everywhere >= 0) {
                ::close(_everywhere);
                _everywhere = -1;
                continue;
            }
            throw std::runtime_error("No loopback port can be held: " + why);
        }
        socklen_t length = sizeof loopback;
        if (::getsockname(_socket, reinterpret_cast<sockaddr*>(&loopback), &length) == 0) {
            _number = ntohs(loopback.sin_port);
        }
    }
    if (_number == 0) {
        throw std::runtime_error("No port can be held on every address");
    }
}

void HeldPort::Listen() const {
    if (::listen(_socket, SOMAXCONN) != 0) {
        throw std::runtime_error(std::string("A held port cannot be listened on: ") + std::strerror(errno));
    }
}

HeldPort::~HeldPort() {
    ::close(_socket);
    if (_everywhere >= 0) {
        ::close(_everywhere);
    }
}

} // namespace Corvel::Server
