#pragma once

#include "server/http2/ConnectionRate.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sockaddr_storage;

namespace Corvel::Server::Http2 {

class Engine;

/// The backend's port: it takes each connection and hands it to the engine. When the bounds of server.conf or the
/// open files are reached, the connection that has done least of the source that holds most gives way to the newcomer.
/// It never waits for a loop: the one that gives way is told to go, and the newcomer is taken at once. While it is
/// pressed, a source network that opens connections faster than its share is refused before any of that, unless
/// players of standing have called from it.
///
/// The port has a queue for each loop, each taken from by a thread of its own: a burst of new connections that would
/// overflow the system's one queue, whose SYNs it would drop and a player's with them (to be sent again a second
/// later), is spread among them, and they are drained together. What each newcomer is let in as is decided by one of
/// them at a time, in the order of the ids that they are handed to the loops with; accepting and refusing, the costly
/// part, go on in parallel.
class Door {
public:
    struct Bounds {
        int Connections = 0;
        int PerAddress = 0;
    };

    /// Throws when it cannot listen.
    Door(Engine& engine, const std::string& host, int port, Bounds bounds);
    ~Door();
    Door(const Door&) = delete;
    Door& operator=(const Door&) = delete;

    int Port() const { return _port; }

    /// The peer as a call is told it: "ipv4:127.0.0.1:5000", "ipv6:[::1]:5000".
    static std::string PeerText(const sockaddr_storage& peer);

private:
    void Serve(std::size_t queue);
    void AcceptAll(std::size_t queue);
    /// Whether a newcomer was let in, or is to be refused at once with a reset, or closed as it came.
    enum class Taken { In, Refused, Closed };
    /// Lets the connection in, or says how it is to go; under `_taking`.
    Taken Take(int descriptor, const sockaddr_storage& peer);
    /// Whether the connections hold a bound, or more wait in the queue or shake hands than a wave of players makes
    /// (the door is behind): a network that opens more than its share is refused then.
    ConnectionRate::Pressure Pressure();
    /// The connections that wait in the system's queues to be taken, as they were a moment ago; under `_taking`.
    int Queued();
    /// The one that gives way of all is told to go; false when there is none.
    bool MakeRoom(const std::string& why);
    /// The connection gives way, and the log says why.
    void GiveWay(std::uint64_t id, const std::string& why);
    /// The queue's socket failed: a new one takes its place.
    void Reopen(std::size_t queue);
    /// Hands back to the system what a wave of closed connections held, once it is over or while it goes on. On the
    /// trimmer's thread alone.
    void TrimWhenDue();

    Engine& _engine;
    const std::string _host;
    const Bounds _bounds;
    int _port = 0;
    /// One socket for each queue, each its thread's; changed under `_taking`.
    std::vector<int> _sockets;
    std::mutex _taking;
    /// What `Queued` last found, and when; none before it first looked.
    int _queued = 0;
    std::optional<std::chrono::steady_clock::time_point> _queuedAt;
    std::uint64_t _next = 0;
    int _closedSinceTrim = 0;
    /// None before the first trim.
    std::optional<std::chrono::steady_clock::time_point> _trimmedAt;
    ConnectionRate _rate;
    std::atomic<bool> _stopping = false;
    std::vector<std::jthread> _threads;
    std::jthread _trimmer;
};

} // namespace Corvel::Server::Http2
