#pragma once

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
    /// The connection began to end.
    void Leaving(Clock::time_point now) { _leavingAt = now; }

    /// What the connection holds now, as the bounds ask.
    struct Holding {
        bool Secured = false;
        bool Calls = false;
        /// When the call sent in part that has been silent longest last sent some of itself.
        std::optional<Clock::time_point> PartCallAt;
        bool AnswersWaiting = false;
        bool Unsent = false;
        Clock::time_point SentAt;
    };
    enum class Past { None, Handshake, Idle, PartialCall, ShutWindow, Unread, Leaving };
    Past Check(Clock::time_point now, const Holding& holding) const;

private:
    const Clock::time_point _acceptedAt;
    /// The last call, for the idle bound; the last answer's bytes that the client took, for the shut window.
    Clock::time_point _activeAt;
    Clock::time_point _tookAt;
    std::optional<Clock::time_point> _leavingAt;
};

} // namespace Corvel::Server::Http2
