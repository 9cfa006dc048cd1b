#pragma once

#include "engine/async/JobQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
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
/// text. One thread waits on every connection at once, reads and writes what each is ready for, and hands the hub
/// each message, so that a connection costs its buffers and no thread; what the hub queues for a member is written
/// as the member takes it, and a member that falls far behind is dropped. Messages of connections that have not
/// signed in go to a worker, since their sign-in waits on the backend; one worker at a time takes a connection's
/// messages, in their order. One more thread sweeps the hub twice a second
/// and one moves its relays.
class RoomListener {
public:
    struct Bounds {
        /// Connections from one address (an IPv6 network of 64 bits counts as one) that have not signed in yet.
        int WaitingPerAddress = 32;
    };

    /// Throws when it cannot listen on the host. Port 0 takes any free one.
    RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls, Bounds bounds);
    RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls)
        : RoomListener(hub, host, port, tls, Bounds()) {}
    ~RoomListener();

    int Port() const { return _port; }

    /// Connections that have not signed in yet, from all addresses; more are refused until some do or go.
    static constexpr int MaxWaitingConnections = 256;

private:
    class Connection;
    class Waiting;

    void Serve();
    void AcceptAll();
    /// Whether a connection just accepted may stay and wait to sign in.
    bool MayWait(const std::string& address);
    /// Stops taking connections for a while, when there are no descriptors or no memory for them.
    void PauseAccepting();
    void ResumeAcceptingWhenDue();
    void ReadFrom(const std::shared_ptr<Connection>& connection);
    void ReadMessages(const std::shared_ptr<Connection>& connection);
    void Dispatch(const std::shared_ptr<Connection>& connection, std::string message);
    void Flush(const std::shared_ptr<Connection>& connection);
    void End(const std::shared_ptr<Connection>& connection);
    void Expire();
    /// From any thread: the connection has something to write or is to end.
    void Wake(int descriptor);
    void Work();
    void Sweep();
    void Tick();

    RoomHub& _hub;
    const Tls::ServerContext& _tls;
    int _socket = -1;
    int _events = -1;
    int _wakeup = -1;
    int _port = 0;
    Bounds _bounds;
    std::atomic<bool> _stopping = false;
    /// Connections that have not signed in; shared with them, since a match's relay may hold one past the listener.
    std::shared_ptr<Waiting> _waiting;
    /// While it is set, the listening socket is not watched.
    std::chrono::steady_clock::time_point _acceptingAgainAt;
    /// By descriptor; only the serving thread touches it.
    std::map<int, std::shared_ptr<Connection>> _connections;

    std::mutex _wakeMutex;
    std::vector<int> _woken;

    /// Connections with messages for a worker, each once.
    JobQueue<std::shared_ptr<Connection>> _jobs;

    std::thread _server;
    std::vector<std::thread> _workers;
    std::thread _sweeper;
    std::thread _ticker;
};

} // namespace Corvel::Server
