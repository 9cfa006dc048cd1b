#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace Corvel::Server::Http2 {

/// When one connection last did each thing that its time bounds are measured from, and which of them it is past.
class Deadlines {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadlines(Clock::time_point acceptedAt);

    /// A call was handed to the workers or answered.
    void Active(Clock::time_point now) { _activeAt = now; }
    /// The client's windows let some of an answer out, or an answer began to wait with none waiting before it.
    void Took(Clock::time_point now) { _tookAt = now; }
    /// Whether answers wait that the client's windows let none of out now, as against a socket that takes no more.
    void Shut(bool shut, Clock::time_point now) {
        if (shut && !_shut) {
            _shutAt = now;
        }
        _shut = shut;
    }
    bool AnswersShut() const { return _shut; }
    /// How long the client's windows have let none of the answers out; zero while they let some out, or none wait.
    Clock::duration ShutFor(Clock::time_point now) const;
    /// The connection began to end.
    void Leaving(Clock::time_point now) { _leavingAt = now; }
    /// Its handshake's bytes waited this long for the loop's turn, which is not the client's time.
    void WaitedForTurn(Clock::duration waited) { _waitedForTurns += waited; }
    /// Bytes of its handshake that arrived at `arrivedAt`, and that the loop saw waiting at `seenAt`, were read `now`:
    /// the time between their arrival and the loop's sight of them, since it last read, was the server's too.
    void Heard(Clock::time_point arrivedAt, Clock::time_point seenAt, Clock::time_point now) {
        _waitedForTurns += std::max(Clock::duration::zero(), seenAt - std::max(arrivedAt, _heardAt));
        _heardAt = now;
    }
    /// The server answered at `now` the handshake's bytes that it read at `readAt`: a loop held from its turns while it
    /// answered, as a loaded machine may hold it, took the server's time, not the client's.
    void Answered(Clock::time_point readAt, Clock::time_point now) {
        _waitedForTurns += std::max(Clock::duration::zero(), now - readAt);
        _heardAt = std::max(_heardAt, now);
    }
    /// Whether the bound of the handshake in all has passed, the server's time with the client's.
    bool PastWholeHandshake(Clock::time_point now) const;

    /// What the connection holds now, as the bounds ask.
    struct Holding {
        bool Secured = false;
        bool Calls = false;
        /// When the call sent in part that has been silent longest last sent some of itself, and when the one that
        /// began first did.
        std::optional<Clock::time_point> PartCallAt;
        std::optional<Clock::time_point> PartCallBegan;
        /// When the server's SETTINGS went out, while the client has not acknowledged them.
        std::optional<Clock::time_point> SettingsSentAt;
        /// The connections in all hold more than connection_memory_mb.
        bool Crowded = false;
        bool Unsent = false;
        Clock::time_point SentAt;
    };
    enum class Past { None, Handshake, Idle, PartialCall, SlowCall, Unacknowledged, ShutWindow, Unread, Leaving };
    Past Check(Clock::time_point now, const Holding& holding) const;

private:
    const Clock::time_point _acceptedAt;
    Clock::duration _waitedForTurns{};
    /// When its handshake's bytes were last read.
    Clock::time_point _heardAt;
    /// The last call, for the idle bound; the last answer's bytes that the client took, and when its windows last shut,
    /// for the shut window.
    Clock::time_point _activeAt;
    Clock::time_point _tookAt;
    Clock::time_point _shutAt;
    bool _shut = false;
    std::optional<Clock::time_point> _leavingAt;
};

} // namespace Corvel::Server::Http2
