#pragma once

#include "engine/net/Tls.h"
#include "server/core/FailureLog.h"
#include "server/core/WhoGivesWay.h"
#include "server/http2/CallQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace Corvel::Server {
class Router;
class Standing;
struct Certificate;
} // namespace Corvel::Server

namespace Corvel::Server::Http2 {

class Door;
class Loop;

/// The backend's HTTP/2 server: TLS connections that a door takes, served by a loop a core, whose calls the workers
/// answer through the router, a source at a time in turn.
class Engine {
public:
    struct Bounds {
        int Connections = 0;
        int ConnectionsPerAddress = 0;
        int CallsPerAddress = 0;
        std::int64_t MemoryBytes = 0;
    };

    /// Throws when it cannot listen.
    Engine(const std::string& host, int port, Bounds bounds, const Certificate& certificate, const Router& router);
    /// Takes no more connections, lets the workers finish the calls that they are answering and their loops send the
    /// answers, then stops every loop before any connection goes, each told that the server stops and which of its
    /// calls were never run, for its client to send again.
    ~Engine();

    int Port() const;

    // For the door and the loops.
    CallQueue& Calls() { return _calls; }
    Lane LaneOf(std::string_view path) const;
    WhoGivesWay& Ways() { return _ways; }
    std::atomic<std::int64_t>& Memory() { return _memory; }
    /// What the connections that each hold less than `WhoGivesWay::HoldsMuch` hold together.
    std::atomic<std::int64_t>& LightMemory() { return _lightMemory; }
    SSL_CTX* Tls() const;
    /// What the server has seen of the players and their networks.
    const Standing& Standings() const;
    /// Says in the log what a bound refused: each kind at once, then how many more once a minute.
    void Say(std::string line);
    /// Hands a connection that the door took to a loop, with what it borrowed of its network's standing.
    void Adopt(std::uint64_t id, int descriptor, std::string source, std::string peer, Standing::Level lent);
    /// Ends a connection, on whichever loop it is, or as it arrives there; `Ended` once its loop has. Never waits.
    void End(std::uint64_t id);
    void Ended() { _ending.fetch_sub(1, std::memory_order_relaxed); }
    /// The connections told to end whose loops have not closed them yet: open files that are about to be free.
    int Ending() const { return _ending.load(std::memory_order_relaxed); }
    /// A loop let a connection go.
    void Closed(std::uint64_t id);
    /// The connections whose TLS handshakes are under way, by one more or one less.
    void Shaking(int change) { _shaking.fetch_add(change, std::memory_order_relaxed); }
    /// Whether more handshakes are under way than the loops make at once when they keep up: the door is pressed.
    bool ShakingMany() const { return _shaking.load(std::memory_order_relaxed) > ShakingPerLoop * int(_loops.size()); }
    /// How many have closed since the last call.
    int TakeCloses() { return _closes.exchange(0); }
    /// While the connections hold more than the bound, those that hold most go, a few at a time, as many as hold what
    /// is over; of those that hold little, one goes only while they alone hold more than the bound.
    void ShedIfOver();
    bool IsOver() const { return _memory.load(std::memory_order_relaxed) > _bounds.MemoryBytes; }
    /// Past half the bound: a connection that has yet to take an answer whole has one call in hand at a time, so that
    /// a crowd that only asks cannot fill the rest faster than those that hold most give way.
    bool IsFilling() const { return _memory.load(std::memory_order_relaxed) > _bounds.MemoryBytes / 2; }

    /// One loop for each core that the process may run on, so that a flood of handshakes on some of them leaves the
    /// others to the players' calls; never fewer than two, nor more than this.
    static constexpr int MostLoops = 64;
    static int LoopCount();
    /// The workers of each lane (`Lane`). Quick calls take turns at the database and little else. Of the slow ones,
    /// password hashes and the tries that wait for one hold at most six (`HashTurns::MostWorkers`) and codes on their
    /// way to the mail relay two, so that two always answer the slow calls that are refused before either.
    static constexpr int QuickWorkers = 8;
    /// The turn that the door, the loops and the quick workers ask of the scheduler: each runs for moments at a time,
    /// and on a busy machine should run soon after it wakes.
    static constexpr std::chrono::microseconds ShortTurn{500};
    static constexpr int SlowWorkers = 10;

private:
    void Work(Lane lane);

    const Router& _router;
    const Bounds _bounds;
    Corvel::Tls::ServerContext _tls;
    CallQueue _calls;
    WhoGivesWay _ways;
    std::atomic<std::int64_t> _memory = 0;
    std::atomic<std::int64_t> _lightMemory = 0;
    static constexpr auto ShedInterval = std::chrono::milliseconds(5);
    static constexpr std::int64_t MostShedAtOnce = 16;
    std::atomic<std::int64_t> _shedAt = 0;
    std::atomic<int> _ending = 0;
    std::atomic<int> _closes = 0;
    std::atomic<int> _shaking = 0;
    /// Handshakes under way on each loop past which they wait for the loop rather than for their clients.
    static constexpr int ShakingPerLoop = 32;
    FailureLog _log;
    std::vector<std::unique_ptr<Loop>> _loops;
    std::vector<std::jthread> _workers;
    std::unique_ptr<Door> _door;
};

} // namespace Corvel::Server::Http2
