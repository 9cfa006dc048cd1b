#include "server/support/HeldPort.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Corvel::Server {

HeldPort::HeldPort() {
    // Not inherited, or a server that the tests start as a process of its own would hold the port after this ends.
    _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    if (_socket < 0 || ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string why = std::strerror(errno);
        if (_socket >= 0) {
            ::close(_socket);
        }
        throw std::runtime_error("No loopback port can be held: " + why);
    }
    _number = ntohs(address.sin_port);
}

void HeldPort::Listen() const {
    if (::listen(_socket, SOMAXCONN) != 0) {
        throw std::runtime_error(std::string("A held port cannot be listened on: ") + std::strerror(errno));
    }
}

HeldPort::~HeldPort() {
    ::close(_socket);
}

} // namespace Corvel::Server
