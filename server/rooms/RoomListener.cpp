#include "server/rooms/RoomListener.h"

#include "engine/net/FramedSocket.h"
#include "server/rooms/RoomHub.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <optional>
#include <stdexcept>

namespace Corvel::Server {
namespace {

constexpr auto SweepInterval = std::chrono::milliseconds(500);
/// Well inside a tick of the match, so that the relay confirms each on time.
constexpr auto RelayInterval = std::chrono::milliseconds(4);
/// A client that has not finished its handshake by then is let go, so that it holds no thread for long.
constexpr auto HandshakeTimeout = std::chrono::seconds(5);
/// What may wait to be written to one member; a member that falls this far behind is disconnected.
constexpr std::size_t MaxQueuedBytes = 16u << 20;

/// The one address that the host names, for listening.
addrinfo* Resolve(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    const std::string bare = host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
    addrinfo* found = nullptr;
    const auto service = std::to_string(port);
    if (getaddrinfo(bare.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error(fmt::format("The room service cannot find the address {}", host));
    }
    return found;
}

} // namespace

class RoomListener::Connection final : public RoomPeer {
public:
    Connection(int descriptor, std::shared_ptr<std::atomic<int>> waiting)
        : _socket(descriptor), _waiting(std::move(waiting)) {
        const int noDelay = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        _socket.LimitReceivedSize(RoomHub::MaxSignInMessageBytes);
        ++*_waiting;
    }
    ~Connection() override { StopWaiting(); }

    /// By its reader, within the hub's answer to the sign-in.
    void SignedIn() override {
        _socket.LimitReceivedSize(RoomHub::MaxMessageBytes);
        StopWaiting();
    }

    bool Secure(const Tls::ServerContext& tls) { return _socket.SecureAsServer(tls, HandshakeTimeout); }
    void StartWriting() {
        _writer = std::thread([this] { Write(); });
    }
    std::optional<std::string> Receive() { return _socket.Receive(); }

    /// Queues the message; never waits for the network.
    void Deliver(const std::string& message) override {
        const std::lock_guard lock(_mutex);
        if (_closing) {
            return;
        }
        _queuedBytes += message.size();
        if (_queuedBytes > MaxQueuedBytes) {
            _closing = true;
            _queue.clear();
            _socket.Close();
        } else {
            _queue.push_back(message);
        }
        _wake.notify_one();
    }

    /// What was queued before is still written, then the connection ends.
    void Close() override {
        const std::lock_guard lock(_mutex);
        _closing = true;
        _wake.notify_one();
    }

    /// Ends it at once, dropping what is queued; from any thread.
    void Abort() {
        {
            const std::lock_guard lock(_mutex);
            _closing = true;
            _queue.clear();
            _wake.notify_one();
        }
        _socket.Close();
    }

    /// Ends it and waits for its writer; by its reader alone.
    void Finish() {
        Abort();
        if (_writer.joinable()) {
            _writer.join();
        }
    }

private:
    void StopWaiting() {
        if (!_signedIn.exchange(true)) {
            --*_waiting;
        }
    }

    void Write() {
        std::unique_lock lock(_mutex);
        while (true) {
            _wake.wait(lock, [this] { return _closing || !_queue.empty(); });
            if (_queue.empty()) {
                break;
            }
            const std::string message = std::move(_queue.front());
            _queue.pop_front();
            _queuedBytes -= message.size();
            lock.unlock();
            const bool sent = _socket.Send(message);
            lock.lock();
            if (!sent) {
                _closing = true;
                _queue.clear();
                break;
            }
        }
        _socket.Close();
    }

    FramedSocket _socket;
    /// Shared with the listener, which a connection that a match's relay still holds may outlive.
    std::shared_ptr<std::atomic<int>> _waiting;
    std::atomic<bool> _signedIn = false;
    std::thread _writer;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::string> _queue;
    std::size_t _queuedBytes = 0;
    bool _closing = false;
};

RoomListener::RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls)
    : _hub(hub), _tls(tls) {
    addrinfo* address = Resolve(host, port);
    _socket = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (_socket < 0) {
        freeaddrinfo(address);
        throw std::runtime_error("The room service cannot open a socket");
    }
    const int reuse = 1;
    setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    const bool listening = bind(_socket, address->ai_addr, address->ai_addrlen) == 0 && listen(_socket, SOMAXCONN) == 0;
    freeaddrinfo(address);
    if (!listening) {
        close(_socket);
        throw std::runtime_error(fmt::format("The room service cannot listen on {} port {}", host, port));
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    getsockname(_socket, reinterpret_cast<sockaddr*>(&bound), &length);
    _port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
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
            connection->Abort();
        }
    }
    for (auto& reader : _readers) {
        reader.Thread.join();
    }
    close(_socket);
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
        if (*_waiting >= MaxWaitingConnections) {
            close(descriptor);
            continue;
        }
        auto connection = std::make_shared<Connection>(descriptor, _waiting);
        const std::lock_guard lock(_mutex);
        if (_stopping) {
            connection->Abort();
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
                                Serve(connection);
                                *done = true;
                            }),
                            done});
    }
}

void RoomListener::Serve(const std::shared_ptr<Connection>& connection) {
    // The handshake happens here rather than in the acceptor, so that a slow client holds up nobody else.
    if (connection->Secure(_tls)) {
        connection->StartWriting();
        const int id = _hub.Connected(connection);
        while (auto message = connection->Receive()) {
            _hub.Received(id, *message);
        }
        connection->Abort();
        _hub.Disconnected(id);
    }
    connection->Finish();
    const std::lock_guard lock(_mutex);
    std::erase(_connections, connection);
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
