#include "server/rooms/RoomListener.h"

#include "server/rooms/RoomHub.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <optional>
#include <stdexcept>

namespace Corvel::Server {
namespace {

constexpr std::uint32_t MaxMessageBytes = 1 << 20;
constexpr auto SweepInterval = std::chrono::milliseconds(500);
constexpr int SendTimeoutSeconds = 2;

bool ReadExactly(int descriptor, char* into, std::size_t count) {
    std::size_t read = 0;
    while (read < count) {
        const auto got = recv(descriptor, into + read, count - read, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        read += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::string> ReadMessage(int descriptor) {
    unsigned char header[4];
    if (!ReadExactly(descriptor, reinterpret_cast<char*>(header), sizeof(header))) {
        return std::nullopt;
    }
    const std::uint32_t size = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                               (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
    if (size > MaxMessageBytes) {
        return std::nullopt;
    }
    std::string message(size, '\0');
    if (!ReadExactly(descriptor, message.data(), size)) {
        return std::nullopt;
    }
    return message;
}

} // namespace

class RoomListener::Connection final : public RoomPeer {
public:
    explicit Connection(int descriptor) : _descriptor(descriptor) {
        timeval timeout{.tv_sec = SendTimeoutSeconds, .tv_usec = 0};
        setsockopt(_descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        const int noDelay = 1;
        setsockopt(_descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    }
    ~Connection() override { close(_descriptor); }

    int Descriptor() const { return _descriptor; }

    void Deliver(const std::string& message) override {
        if (message.size() > MaxMessageBytes || _closed) {
            return;
        }
        const auto size = static_cast<std::uint32_t>(message.size());
        std::string frame;
        frame.reserve(message.size() + 4);
        for (int shift = 24; shift >= 0; shift -= 8) {
            frame.push_back(static_cast<char>((size >> shift) & 0xFF));
        }
        frame.append(message);
        const std::lock_guard lock(_sending);
        std::size_t sent = 0;
        while (sent < frame.size()) {
            const auto written = send(_descriptor, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                Close();
                return;
            }
            sent += static_cast<std::size_t>(written);
        }
    }

    void Close() override {
        if (!_closed.exchange(true)) {
            shutdown(_descriptor, SHUT_RDWR);
        }
    }

private:
    int _descriptor;
    std::atomic<bool> _closed = false;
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
}

RoomListener::~RoomListener() {
    _stopping = true;
    shutdown(_socket, SHUT_RDWR);
    _acceptor.join();
    _sweeper.join();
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
                                while (auto message = ReadMessage(connection->Descriptor())) {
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

void RoomListener::Sweep() {
    while (!_stopping) {
        std::this_thread::sleep_for(SweepInterval);
        _hub.Sweep();
    }
}

} // namespace Corvel::Server
