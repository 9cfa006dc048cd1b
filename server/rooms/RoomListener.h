#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

class RoomHub;

/// Serves the room hub over TCP on loopback: each message is its length (four bytes, high first) and its JSON text.
/// A thread reads each connection, and one sweeps the hub twice a second.
class RoomListener {
public:
    /// Throws when it cannot listen. Port 0 takes any free one.
    RoomListener(RoomHub& hub, int port);
    ~RoomListener();

    int Port() const { return _port; }
    /// "127.0.0.1:PORT", as a game is given it.
    std::string Address() const;

private:
    class Connection;

    void Accept();
    void Sweep();

    RoomHub& _hub;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping = false;
    std::thread _acceptor;
    std::thread _sweeper;
    std::mutex _mutex;
    struct Reader {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };

    std::vector<std::shared_ptr<Connection>> _connections;
    std::vector<Reader> _readers;
};

} // namespace Corvel::Server
