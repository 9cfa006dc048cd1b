#include "server/support/OtherNetwork.h"

#include "server/support/Flood.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

sockaddr_in AddressOf(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        throw std::invalid_argument("not an IPv4 address: " + host);
    }
    return address;
}

/// Moves what one side has sent to the other; false once either has gone.
bool Pass(int from, int to) {
    std::array<char, 16384> chunk{};
    const auto got = ::recv(from, chunk.data(), chunk.size(), 0);
    if (got <= 0) {
        return false;
    }
    for (ssize_t sent = 0; sent < got;) {
        const auto wrote = ::send(to, chunk.data() + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (wrote <= 0) {
            return false;
        }
        sent += wrote;
    }
    return true;
}

} // namespace

OtherNetwork::OtherNetwork(std::string_view server, std::string_view from)
    : _from(from), _serverPort(std::stoi(std::string(server.substr(server.rfind(':') + 1)))) {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto address = AddressOf("127.0.0.1", 0);
    socklen_t size = sizeof address;
    if (::bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 64) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(_wake, O_CLOEXEC) != 0) {
        throw std::runtime_error("the relay cannot listen");
    }
    _url = fmt::format("127.0.0.1:{}", ntohs(address.sin_port));
    _thread = std::jthread([this] { Run(); });
}

OtherNetwork::~OtherNetwork() {
    const char stop = 0;
    [[maybe_unused]] const auto written = ::write(_wake[1], &stop, 1);
    _thread.join();
    for (const int descriptor : {_listener, _wake[0], _wake[1]}) {
        ::close(descriptor);
    }
}

void OtherNetwork::Run() {
    // Each client's connection beside the relay's own to the server.
    std::vector<std::array<int, 2>> pairs;
    for (;;) {
        std::vector<pollfd> ready{{_wake[0], POLLIN, 0}, {_listener, POLLIN, 0}};
        for (const auto& [client, server] : pairs) {
            ready.push_back({client, POLLIN, 0});
            ready.push_back({server, POLLIN, 0});
        }
        if (::poll(ready.data(), ready.size(), -1) < 0) {
            continue;
        }
        if (ready[0].revents != 0) {
            break;
        }
        std::vector<std::array<int, 2>> open;
        for (size_t index = 0; index < pairs.size(); ++index) {
            const auto& [client, server] = pairs[index];
            const auto& fromClient = ready[2 + 2 * index];
            const auto& fromServer = ready[3 + 2 * index];
            const bool alive =
                (fromClient.revents == 0 || Pass(client, server)) && (fromServer.revents == 0 || Pass(server, client));
            if (alive) {
                open.push_back(pairs[index]);
            } else {
                ::close(client);
                ::close(server);
            }
        }
        if (ready[1].revents & POLLIN) {
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client < 0 ? -1 : ConnectFrom(_from, _serverPort);
            if (server < 0) {
                ::close(client);
            } else {
                open.push_back({client, server});
            }
        }
        pairs = std::move(open);
    }
    for (const auto& [client, server] : pairs) {
        ::close(client);
        ::close(server);
    }
}

} // namespace Corvel::Server
