#pragma once

#include "online/lockstep/session/Protocol.h"

namespace Corvel::Lockstep {

/// Where a runner gets its time and its confirmed ticks: this device, a recording or the relay.
class InputSource {
public:
    virtual ~InputSource() = default;

    /// Throws a SimulationError when the session cannot go on.
    virtual void Update(Microseconds elapsed) = 0;
    /// The terms of the session, once they are settled.
    virtual const std::optional<Protocol::Welcome>& Terms() const = 0;
    /// How far past its first frame the session should be shown. Never falls.
    virtual Microseconds Clock() const = 0;
    /// The next tick, when it is confirmed.
    virtual std::optional<TickInput> TakeConfirmed() = 0;

    /// The local player's input, for rising ticks counted from the session's first frame.
    virtual void SubmitInput(int /*tick*/, InputCode) {}
    virtual void Submit(Protocol::ReliableRequest) {}
    /// Sends what was submitted.
    virtual void Flush() {}
    virtual void Leave() {}
    /// True when no tick will ever come again.
    virtual bool IsExhausted() const { return false; }
    virtual std::optional<int> DesyncTick() const { return std::nullopt; }
    virtual Microseconds RoundTrip() const { return 0; }
    /// Whether the relay has said that its match's clock has not started yet; false before it has said.
    virtual bool IsAwaitingStart() const { return false; }
};

} // namespace Corvel::Lockstep
