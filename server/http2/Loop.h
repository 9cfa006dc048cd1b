#pragma once

#include "server/core/Router.h"
#include "server/core/WhoGivesWay.h"
#include "server/http2/HandshakeTurns.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvel::Server::Http2 {

class Connection;
class Engine;

/// A thread that serves its share of the connections, waiting on all of them at once. What other threads hand it
/// (new connections, answers, connections to end) waits in its inbox until it wakes; the answers there are counted
/// among the connections' memory as they wait.
class Loop {
public:
    explicit Loop(Engine& engine);
    /// Stops first, then tells each connection that the server stops and closes it.
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    /// Each safe on any thread.
    void Adopt(std::uint64_t id, int descriptor, std::string source, std::string peer,
               Standing::Level lent = Standing::Level::None);
    void Deliver(std::uint64_t connection, std::int32_t stream, RawReply reply, std::size_t requestBytes);
    /// An end may come before its connection: the door lists each connection among those that may give way before it
    /// hands it over, so that the counts it goes by are never behind, and one that gives way in between is closed as
    /// it arrives.
    void End(std::uint64_t connection);

    /// Takes what waits in the inbox once more, then serves no more; what it holds stays until it goes, and what comes
    /// later waits unread. Safe on any thread but the loop's own.
    void Stop();

    /// How far one of its connections came, and that it called: for the connections that may give way to hear at the
    /// end of the turn, all at once. The loops and the door share their lock, which a loop then takes once a turn
    /// rather than for each step of each connection; what weighs at once (a checked session, what a connection holds)
    /// they hear at once. On the loop's thread alone.
    void TellReached(std::uint64_t connection, WhoGivesWay::Progress progress);
    void TellActive(std::uint64_t connection, std::chrono::steady_clock::time_point now);

private:
    using Clock = std::chrono::steady_clock;

    struct Adopted {
        std::uint64_t Id;
        int Descriptor;
        std::string Source;
        std::string Peer;
        Standing::Level Lent;
    };
    struct News {
        enum class Kind { Reached, Active };
        Kind What;
        std::uint64_t Connection;
        Clock::time_point At = {};
        WhoGivesWay::Progress Progress = WhoGivesWay::Progress::Connected;
    };
    struct Delivered {
        std::uint64_t Connection;
        std::int32_t Stream;
        RawReply Reply;
        std::size_t RequestBytes;
        /// What it is counted among the connections' memory while it waits here.
        std::size_t Counted;
    };

    void Run();
    void Wake();
    void TakeInbox();
    /// Takes the inbox if anything came since it was last taken: between the events of a turn and its handshakes, so
    /// that an answer that a worker hands back goes out without waiting for the rest of the turn.
    void TakeMail();
    /// Reads from or writes to the connection what its socket told of; closes it once it is to end.
    void Serve(Connection& connection, std::uint32_t happened);
    /// A connection whose handshake goes on waits for its turn, behind the calls of those secured, and in the order of
    /// `HandshakeTurns` among the other handshakes.
    void AwaitHandshakeTurn(Connection& connection);
    /// Takes the next steps of the handshakes that wait, for a while.
    void ShakeHands();
    /// Waits on the socket for what the connection wants now; one that waits for its source's calls or for the
    /// connections' memory is looked at again soon.
    void Watch(Connection& connection);
    /// Says in the log that the system did not take a change of what a socket is waited for; `errno` says why.
    void SayUnwatched();
    void Close(std::uint64_t id);
    void Tell(News news);
    /// Tells the connections that may give way what the turn's connections did.
    void TellNews();
    void TickAll(Clock::time_point now);

    Engine& _engine;
    int _epoll = -1;
    int _wake = -1;
    bool _stopping = false;
    std::mutex _mutex;
    std::vector<Adopted> _adopted;
    std::vector<Delivered> _delivered;
    std::vector<std::uint64_t> _ended;
    bool _stopAsked = false;
    /// Whether something came to the inbox since it was last taken.
    std::atomic<bool> _mail = false;
    // The loop's thread's own.
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> _connections;
    std::unordered_map<std::uint64_t, std::uint32_t> _watched;
    /// The door hands a loop its connections in the order of their ids: an end for one past the latest is for one on
    /// its way, which it closes as it comes.
    std::uint64_t _latestAdopted = 0;
    std::unordered_set<std::uint64_t> _endedBeforeAdopted;
    /// Those that wait for what no socket tells of (their source's calls in hand, or the connections' memory): looked
    /// at again soon, in the order in which they stopped, so that none of a crowd's connections waits behind the others
    /// again and again.
    std::vector<std::uint64_t> _paused;
    std::unordered_set<std::uint64_t> _isPaused;
    /// Connections whose handshake has bytes to read: TLS's handshakes cost the loop far more than calls do, so they
    /// take their turns after the calls of every other connection, those of standing first.
    HandshakeTurns _handshakes;
    std::vector<News> _news;
    /// When the oldest of the news came.
    Clock::time_point _newsSince;
    /// None before the first tick.
    std::optional<Clock::time_point> _tickedAt;
    std::jthread _thread;
};

} // namespace Corvel::Server::Http2
