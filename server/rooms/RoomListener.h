#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Tls {
class ServerContext;
}

namespace Corvel::Server {

class RoomHub;

/// Serves the room hub over TLS on TCP: inside it, each message is its length (four bytes, high first) and its JSON
/// text. Each connection has a thread that reads it and one that writes what the hub queued for it, so that the hub
/// never waits for a slow member; one more thread sweeps the hub twice a second.
class RoomListener {
public:
    /// Throws when it cannot listen on the host. Port 0 takes any free one.
    RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls);
    ~RoomListener();

    int Port() const { return _port; }

    /// Connections that have not signed in yet; more are refused until some do or go.
    static constexpr int MaxWaitingConnections = 256;

private:
    class Connection;

    void Accept();
    void Sweep();
    void Tick();

    void Serve(const std::shared_ptr<Connection>& connection);

    RoomHub& _hub;
    const Tls::ServerContext& _tls;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping = false;
    /// Connections that have not signed in.
    std::shared_ptr<std::atomic<int>> _waiting = std::make_shared<std::atomic<int>>(0);
    std::thread _acceptor;
    std::thread _sweeper;
    std::thread _ticker;
    std::mutex _mutex;
    struct Reader {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };

    std::vector<std::shared_ptr<Connection>> _connections;
    std::vector<Reader> _readers;
};

} // namespace Corvel::Server
