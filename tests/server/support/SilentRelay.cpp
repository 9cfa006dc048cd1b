#include "server/support/SilentRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace Corvel::Server {

SilentRelay::SilentRelay() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_socket, 64) != 0) {
        throw std::runtime_error("the silent relay could not listen");
    }
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
}

SilentRelay::~SilentRelay() {
    Close();
}

void SilentRelay::Close() {
    if (_socket >= 0) {
        ::close(std::exchange(_socket, -1));
    }
}

} // namespace Corvel::Server
