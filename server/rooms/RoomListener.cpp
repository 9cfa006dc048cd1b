#include "server/rooms/RoomListener.h"

#include "engine/net/FramedSocket.h"
#include "server/rooms/RoomHub.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <stdexcept>

namespace Corvel::Server {
namespace {

constexpr auto SweepInterval = std::chrono::milliseconds(500);
/// Well inside a tick of the match, so that the relay confirms each on time.
constexpr auto RelayInterval = std::chrono::milliseconds(4);
constexpr int SendTimeoutSeconds = 2;

} // namespace

class RoomListener::Connection final : public RoomPeer {
public:
    explicit Connection(int descriptor) : _socket(descriptor) {
        timeval timeout{.tv_sec = SendTimeoutSeconds, .tv_usec = 0};
        setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        const int noDelay = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    }

    std::optional<std::string> Receive() { return _socket.Receive(); }

    void Deliver(const std::string& message) override {
        const std::lock_guard lock(_sending);
        if (!_socket.Send(message)) {
            _socket.Close();
        }
    }

    void Close() override { _socket.Close(); }

private:
    FramedSocket _socket;
    std::mutex _sending;
};

RoomListener::RoomListener(RoomHub& hub, int port) : _hub(hub) {
    _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_socket < 0) {
        throw std::runtime_error("The room service cannot open a socket");
    }
    const int reuse = 1;
    setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(_socket, 16) != 0) {
        close(_socket);
        throw std::runtime_error(fmt::format("The room service cannot listen on port {}", port));
    }
    socklen_t length = sizeof(address);
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _acceptor = std::thread([this] { Accept(); });
    _sweeper = std::thread([this] { Sweep(); });
    _ticker = std::thread([this] { Tick(); });
}

RoomListener::~RoomListener() {
    _stopping = true;
    shutdown(_socket, SHUT_RDWR);
    _acceptor.join();
    _sweeper.join();
    _ticker.join();
    {
        const std::lock_guard lock(_mutex);
        for (const auto& connection : _connections) {
            connection->Close();
        }
    }
    for (auto& reader : _readers) {
        reader.Thread.join();
    }
    close(_socket);
}

std::string RoomListener::Address() const {
    return fmt::format("127.0.0.1:{}", _port);
}

void RoomListener::Accept() {
    while (!_stopping) {
        pollfd entry{.fd = _socket, .events = POLLIN, .revents = 0};
        if (poll(&entry, 1, static_cast<int>(SweepInterval.count())) <= 0) {
            continue;
        }
        const int descriptor = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        auto connection = std::make_shared<Connection>(descriptor);
        const std::lock_guard lock(_mutex);
        if (_stopping) {
            connection->Close();
            return;
        }
        // Threads whose connection has ended are joined here, so that they do not pile up.
        std::erase_if(_readers, [](Reader& reader) {
            if (!*reader.Done) {
                return false;
            }
            reader.Thread.join();
            return true;
        });
        _connections.push_back(connection);
        auto done = std::make_shared<std::atomic<bool>>(false);
        _readers.push_back({std::thread([this, connection, done] {
                                const int id = _hub.Connected(connection);
                                while (auto message = connection->Receive()) {
                                    _hub.Received(id, *message);
                                }
                                connection->Close();
                                _hub.Disconnected(id);
                                {
                                    const std::lock_guard lock(_mutex);
                                    std::erase(_connections, connection);
                                }
                                *done = true;
                            }),
                            done});
    }
}

void RoomListener::Tick() {
    auto last = _hub.Now();
    while (!_stopping) {
        std::this_thread::sleep_for(RelayInterval);
        const auto now = _hub.Now();
        // A clock that is not the steady one may be set back; the relays never go back with it.
        _hub.UpdateRelays(std::max(std::chrono::duration_cast<std::chrono::microseconds>(now - last),
                                   std::chrono::microseconds::zero()));
        last = now;
    }
}

void RoomListener::Sweep() {
    while (!_stopping) {
        std::this_thread::sleep_for(SweepInterval);
        _hub.Sweep();
    }
}

} // namespace Corvel::Server
