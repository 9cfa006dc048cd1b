#pragma once

#include "engine/async/JobQueue.h"
#include "server/core/WhoGivesWay.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Tls {
class ServerContext;
}

namespace Corvel::Server {

class RoomHub;
class Standing;

/// Serves the room hub over TLS on TCP: inside it, each message is its length (four bytes, high first) and its JSON
/// text. One thread waits on every connection at once, reads and writes what each is ready for, and hands the hub
/// each message, so that a connection costs its buffers and no thread; what the hub queues for a member is written
/// as the member takes it, and a member that falls far behind is dropped. Messages of connections that have not
/// signed in go to a worker, since their sign-in waits on the backend; one worker at a time takes a connection's
/// messages, in their order. One more thread sweeps the hub twice a second
/// and one moves its relays.
///
/// A member's large messages go to a worker of their own, in their order with the rest of its messages, so that what
/// is costly to read holds up only the member who sends it.
///
/// A connection waits to sign in for a few seconds at most, within bounds of how many wait, from one address and in
/// all, and of the open files. When one is reached, the newcomer is weighed with those it would join: the waiting
/// connection that has done least, of the network that holds most, gives way to it (`WhoGivesWay`), and before it one
/// whose source keeps coming back after giving way or running out of time; where that is the newcomer itself, it is
/// refused. So strangers who fill the bounds, from one address or from many of one site, make only their own
/// connections give way, a crowd that comes straight back is refused as it comes, and a newcomer signs in though its
/// first bytes come late. The serving thread takes a few connections at a time between reads, so that a crowd that
/// comes back as fast as it is ended never keeps the others' handshakes and messages unread.
///
/// A game needs one connection here. An account holds `MaxConnectionsPerAccount` at most, the one that called least
/// lately giving way to its next sign-in; an address holds `MaxConnectionsPerAddress`, and the rooms in all half of
/// what the open files leave, so that the backend has the rest. Past those bounds, or short of files, the connection
/// of least standing gives way to a newcomer, signed in or not: a member that only pings, a stranger's or a fresh
/// account's, before a player's in a room, and any before one whose standing the server knows.
class RoomListener {
public:
    struct Bounds {
        /// Connections from one address (an IPv6 network of 64 bits counts as one) that have not signed in yet.
        int WaitingPerAddress = 32;
    };

    /// A game's connection, and the one that it opens when it starts again while the old one lingers.
    static constexpr int MaxConnectionsPerAccount = 2;
    /// A household's, or the players behind one shared address.
    static constexpr int MaxConnectionsPerAddress = 64;

    /// Throws when it cannot listen on the host. Port 0 takes any free one. With the server's standing, its members
    /// stand by their accounts'.
    RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls, Bounds bounds,
                 const Standing* standing = nullptr);
    RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls)
        : RoomListener(hub, host, port, tls, Bounds()) {}
    ~RoomListener();

    int Port() const { return _port; }

    /// Connections that have not signed in yet, from all addresses, and never more than half the open files; past
    /// them, one gives way to each newcomer.
    static constexpr int MaxWaitingConnections = 256;

private:
    class Connection;

    void Serve();
    void AcceptAll();
    /// Whether a connection just accepted from the address may stay and wait to sign in. It is listed among those it
    /// would join and, where a bound is reached, the one that gives way is ended for it, which may be the newcomer
    /// itself: then it is refused, and listed no more.
    bool Admit(std::uint64_t serial, const std::string& address, std::chrono::steady_clock::time_point now);
    /// Ends the connection that was chosen to give way, if one was; whether one was.
    bool GiveWay(std::optional<std::uint64_t> serial);
    /// From any thread: the connection that was chosen to give way is to end on the serving thread.
    void GiveWayLater(std::optional<std::uint64_t> serial);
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
    void Work(JobQueue<std::shared_ptr<Connection>>& jobs);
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
    /// Connections that have not signed in, by their serial; shared with them, since a match's relay may hold one past
    /// the listener.
    std::shared_ptr<WhoGivesWay> _waiting;
    /// Every connection, signed in or not, by its standing.
    std::shared_ptr<WhoGivesWay> _all;
    std::uint64_t _nextSerial = 1;
    /// The descriptors of connections by their serial; only the serving thread touches it.
    std::map<std::uint64_t, int> _descriptors;
    std::optional<std::chrono::steady_clock::time_point> _saidGivingWayAt;
    /// While it is set, the listening socket is not watched.
    std::optional<std::chrono::steady_clock::time_point> _acceptingAgainAt;
    /// By descriptor; only the serving thread touches it.
    std::map<int, std::shared_ptr<Connection>> _connections;

    std::mutex _wakeMutex;
    std::vector<int> _woken;
    /// Connections chosen on a worker to give way.
    std::vector<std::uint64_t> _givingWay;

    /// Connections with messages for a worker, each once: those that wait to sign in or may wait on the backend, and
    /// those whose large messages are to be read.
    JobQueue<std::shared_ptr<Connection>> _jobs;
    JobQueue<std::shared_ptr<Connection>> _largeJobs;

    std::thread _server;
    std::vector<std::thread> _workers;
    std::thread _sweeper;
    std::thread _ticker;
};

} // namespace Corvel::Server
