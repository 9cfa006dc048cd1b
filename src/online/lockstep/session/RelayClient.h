#pragma once

#include "online/lockstep/session/InputSource.h"

#include <deque>
#include <memory>

namespace Corvel::Lockstep {

/// A client's side of the relay protocol. Its clock runs ahead of the relay's by just enough that the input for a tick
/// gets there before the tick is confirmed.
class RelayClient final : public InputSource {
public:
    RelayClient(std::shared_ptr<Transport> transport, SessionConfig session, Bytes runtimeConfig);

    void Update(Microseconds elapsed) override;
    const std::optional<Protocol::Welcome>& Terms() const override { return _terms; }
    Microseconds Clock() const override { return _clock; }
    std::optional<TickInput> TakeConfirmed() override;
    void SubmitInput(int tick, InputCode code) override;
    void Submit(Protocol::ReliableRequest request) override;
    void Flush() override;
    void Leave() override;
    std::optional<int> DesyncTick() const override { return _desyncTick; }
    Microseconds RoundTrip() const override { return _roundTrip; }
    bool IsAwaitingStart() const override { return _isAwaitingStart; }

private:
    void Handle(Protocol::Welcome& welcome);
    void Handle(Protocol::RelayUpdate& update);
    void Handle(Protocol::Dismissal& dismissal);
    void MeasureClock(const Protocol::RelayUpdate& update);
    void AdvanceClock(Microseconds elapsed);
    Protocol::ClientUpdate BuildUpdate() const;

    std::shared_ptr<Transport> _transport;
    Protocol::Hello _hello;
    std::optional<Protocol::Welcome> _terms;
    std::optional<int> _desyncTick;
    bool _isAwaitingStart = false;

    Microseconds _now = 0;
    Microseconds _heardAt = 0;
    Microseconds _nextSendAt = 0;
    Microseconds _roundTrip = 0;
    Microseconds _jitter = 0;
    Microseconds _clock = 0;
    /// Where the clock ought to be, relative to _now; known once the match has started.
    std::optional<Microseconds> _idealOffset;

    int _lastReceivedTick = 0;
    std::deque<TickInput> _confirmed;
    int _lastInputTick = 0;
    std::deque<InputCode> _recentInputs;
    std::uint32_t _firstRequest = 0;
    std::deque<Protocol::ReliableRequest> _requests;
};

} // namespace Corvel::Lockstep
