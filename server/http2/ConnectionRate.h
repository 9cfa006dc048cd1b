#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvel::Server::Http2 {

/// How fast each source network opens connections, and whether the door refuses the next one of a source at once,
/// before any handshake: while the door is pressed (its queue of connections to take grows, or the connections hold
/// their bound), a network that opens more than its share of what the door takes in a second is refused, so that the
/// queue drains faster than a flood fills it and a flood's connections make nobody give way.
///
/// Sources are weighed by the networks that hold them, as the door weighs who gives way: an IPv4 address in its /24,
/// an IPv6 /64 in its /56 and its /48. What the door takes in a second is shared among the networks that opened
/// connections in the last few, and each network's share among its own parts that did. A source is refused only where
/// each of its networks, and the source itself, opens more than its share: one of a crowd's networks that opens as
/// few as a player does is let in beside the crowd. No share is less than a few a second, which is more than any
/// player opens. On the door's thread alone.
class ConnectionRate {
public:
    using Clock = std::chrono::steady_clock;

    /// The connections that the door takes in a second from all networks together while it is pressed: a few times
    /// what a full server's players open as their idle connections end, and fewer handshakes than its loops make.
    /// While the door falls behind, the shares are of what it takes, which is then less.
    static constexpr double Budget = 2000;
    /// The least share of a network or source, connections a second: a player opens one and then calls on it for
    /// minutes; many players behind one address open a few a second together.
    static constexpr double LeastShare = 8;
    /// The networks that it remembers at once: past them, while pressed, a source of a network not yet known is
    /// refused.
    static constexpr std::size_t MostNetworks = 200'000;

    /// How pressed the door is: not at all, at a bound of the connections, or behind, with connections that wait in
    /// the system's queue or for their handshakes. A door that falls behind takes connections only as fast as it
    /// manages, however fast they come, so that the shares are then of what it takes: a flood that fills its queue is
    /// past its share however slowly the door goes, and is refused, which costs the door less than taking it.
    enum class Pressure { None, Full, Behind };

    ConnectionRate();
    ~ConnectionRate();
    ConnectionRate(const ConnectionRate&) = delete;
    ConnectionRate& operator=(const ConnectionRate&) = delete;

    /// Counts a new connection of the source (an address, or an IPv6 /64 as the door keys it) and says whether the door
    /// takes it; while the door is not pressed, it takes every one.
    bool Take(const std::string& source, Pressure pressure, Clock::time_point now = Clock::now());

    /// The networks and sources that it remembers now.
    std::size_t Remembered() const { return _remembered; }

private:
    struct Network;
    /// Forgets the networks that have opened none for a while.
    void Forget(Clock::time_point now);

    std::unique_ptr<Network> _root;
    std::size_t _remembered = 0;
    /// None before the first time.
    std::optional<Clock::time_point> _forgotAt;
};

} // namespace Corvel::Server::Http2
