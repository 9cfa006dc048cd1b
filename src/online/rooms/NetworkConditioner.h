#pragma once

#include "engine/math/Random.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace Corvel {

/// A poor network, as a tester picks it.
struct NetworkCondition {
    int LagMilliseconds = 0;
    int JitterMilliseconds = 0;
    int LossPercent = 0;
};

/// Holds the match's packets of one direction back by a lag with jitter, and loses some, so that a match can be seen
/// on a poor network from a good one. Packets keep their order, as the connection beneath keeps it.
class NetworkConditioner {
public:
    using Clock = std::chrono::steady_clock;
    using Packet = std::vector<std::uint8_t>;

    /// None lets every packet through at once, those held included.
    void SetCondition(std::optional<NetworkCondition> condition);
    bool IsActive() const { return _condition.has_value(); }

    void Push(Packet packet, Clock::time_point now);
    /// The next packet whose time has come.
    std::optional<Packet> TakeDue(Clock::time_point now);
    void Clear() { _held.clear(); }

private:
    struct Held {
        Clock::time_point Due;
        Packet Data;
    };

    std::optional<NetworkCondition> _condition;
    RandomStream _random;
    std::deque<Held> _held;
};

} // namespace Corvel
