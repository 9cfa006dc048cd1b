#pragma once

#include "server/http2/ConnectionRate.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

struct sockaddr_storage;

namespace Corvel::Server::Http2 {

class Engine;

/// The backend's port: it takes each connection and hands it to the engine. When the bounds of server.conf or the
/// open files are reached, the connection that has done least of the source that holds most gives way to the newcomer.
/// It never waits for a loop: the one that gives way is told to go, and the newcomer is taken at once. While it is
/// pressed, a source network that opens connections faster than its share is refused before any of that, unless
/// players of standing have called from it.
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
    void Serve();
    void AcceptAll();
    void Take(int descriptor, const sockaddr_storage& peer);
    /// Whether the connections hold a bound, or more wait in the queue or shake hands than a wave of players makes
    /// (the door is behind): a network that opens more than its share is refused then.
    ConnectionRate::Pressure Pressure() const;
    /// The connections that wait in the system's queue to be taken.
    int Queued() const;
    /// The one that gives way of all is told to go; false when there is none.
    bool MakeRoom(const std::string& why);
    /// The connection gives way, and the log says why.
    void GiveWay(std::uint64_t id, const std::string& why);
    void Reopen();
    /// Hands back to the system what a wave of closed connections held, once it is over or while it goes on. On the
    /// trimmer's thread alone.
    void TrimWhenDue();

    Engine& _engine;
    const std::string _host;
    const Bounds _bounds;
    int _socket = -1;
    int _port = 0;
    std::uint64_t _next = 0;
    int _closedSinceTrim = 0;
    /// None before the first trim.
    std::optional<std::chrono::steady_clock::time_point> _trimmedAt;
    ConnectionRate _rate;
    std::atomic<bool> _stopping = false;
    std::jthread _thread;
    std::jthread _trimmer;
};

} // namespace Corvel::Server::Http2
