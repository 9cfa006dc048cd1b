#pragma once

#include "online/lockstep/session/InputSource.h"
#include "online/lockstep/session/ReplayRecord.h"

#include <deque>

namespace Corvel::Lockstep {

/// A session that needs nobody's agreement: its terms are known at once and its clock is the caller's.
class OfflineSource : public InputSource {
public:
    void Update(Microseconds elapsed) override { _clock += elapsed; }
    const std::optional<Protocol::Welcome>& Terms() const override { return _terms; }
    Microseconds Clock() const override { return _clock; }

protected:
    explicit OfflineSource(Protocol::Welcome terms) : _terms(std::move(terms)) {}

private:
    std::optional<Protocol::Welcome> _terms;
    Microseconds _clock = 0;
};

/// Confirms the input of one local player, in slot 0, as soon as it is given.
class LocalSource final : public OfflineSource {
public:
    LocalSource(SessionConfig session, Bytes runtimeConfig);

    std::optional<TickInput> TakeConfirmed() override;
    void SubmitInput(int tick, InputCode code) override;
    void Submit(Protocol::ReliableRequest request) override;

private:
    int _submittedTick = 0;
    std::deque<InputCode> _codes;
    std::deque<SlotMessage> _messages;
};

/// Gives out the ticks of a recording, and checks the checksums against the recorded ones.
class ReplaySource final : public OfflineSource {
public:
    explicit ReplaySource(ReplayRecord record);

    std::optional<TickInput> TakeConfirmed() override;
    void Submit(Protocol::ReliableRequest request) override;
    bool IsExhausted() const override { return _next == _record.Ticks.size(); }
    std::optional<int> DesyncTick() const override { return _desyncTick; }

private:
    ReplayRecord _record;
    std::size_t _next = 0;
    std::optional<int> _desyncTick;
};

} // namespace Corvel::Lockstep
