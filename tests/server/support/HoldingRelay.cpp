#include "server/support/HoldingRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

constexpr int PollMilliseconds = 20;
constexpr std::size_t ChunkBytes = 16 * 1024;

sockaddr_in Loopback(int port) {
    return {
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// One client's connection and the one to the server that it was passed on to, with what waits to go each way.
struct Pair {
    int Client = -1;
    int Server = -1;
    std::string ToServer;
    std::string ToClient;
    bool IsOver = false;

    void Close() const {
        ::close(Client);
        ::close(Server);
    }
};

/// Reads what is there into `into`; false once the peer has closed.
bool ReadInto(int socket, std::string& into) {
    std::array<char, ChunkBytes> bytes{};
    const ssize_t read = ::recv(socket, bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (read > 0) {
        into.append(bytes.data(), static_cast<std::size_t>(read));
        return true;
    }
    return read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

/// Sends what it can of `from`; false once the peer has gone.
bool WriteFrom(int socket, std::string& from) {
    if (from.empty()) {
        return true;
    }
    const ssize_t sent = ::send(socket, from.data(), from.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
        from.erase(0, static_cast<std::size_t>(sent));
        return true;
    }
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

} // namespace

HoldingRelay::HoldingRelay(int serverPort) : _serverPort(serverPort) {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, SOMAXCONN) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const std::string why = std::strerror(errno);
        if (_listener >= 0) {
            ::close(_listener);
        }
        throw std::runtime_error("The relay cannot listen: " + why);
    }
    _number = ntohs(address.sin_port);
    _thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

HoldingRelay::~HoldingRelay() {
    _thread.request_stop();
    _thread.join();
    ::close(_listener);
}

void HoldingRelay::Run(const std::stop_token& stop) {
    std::vector<Pair> pairs;
    while (!stop.stop_requested()) {
        if (_isHoldingCalls) {
            // A process that has stopped: the system still takes its connections and what they send, but nothing is
            // read, answered or closed until it goes on.
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
            continue;
        }
        std::vector<pollfd> watched{{.fd = _listener, .events = POLLIN}};
        for (const Pair& pair : pairs) {
            watched.push_back({.fd = pair.Client, .events = POLLIN});
            watched.push_back({.fd = pair.Server, .events = POLLIN});
        }
        ::poll(watched.data(), watched.size(), PollMilliseconds);
        if ((watched[0].revents & POLLIN) != 0) {
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in target = Loopback(_serverPort);
            if (client >= 0 && server >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
                pairs.push_back({.Client = client, .Server = server});
            } else {
                ::close(client);
                ::close(server);
            }
        }
        for (Pair& pair : pairs) {
            const bool holdsAnswers = _isHolding;
            pair.IsOver = !ReadInto(pair.Client, pair.ToServer) || !ReadInto(pair.Server, pair.ToClient) ||
                          !WriteFrom(pair.Server, pair.ToServer) ||
                          (!holdsAnswers && !WriteFrom(pair.Client, pair.ToClient));
        }
        std::erase_if(pairs, [](const Pair& pair) {
            if (pair.IsOver) {
                pair.Close();
            }
            return pair.IsOver;
        });
    }
    for (const Pair& pair : pairs) {
        pair.Close();
    }
}

} // namespace Corvel::Server
