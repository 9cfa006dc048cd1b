/*
 * Supplies a session's ticks without a relay. LocalSource queues the player's codes and messages
 * and joins them into ticks as they are taken, while ReplaySource walks through a record. Both
 * hand their terms to the base class on construction.
 */
#include "online/lockstep/session/OfflineSources.h"

#include <algorithm>

namespace Corvel::Lockstep {
namespace {

constexpr PlayerSlot FirstSlot{0};

} // namespace

LocalSource::LocalSource(SessionConfig session, Bytes runtimeConfig)
    : OfflineSource({FirstSlot, false, session, std::move(runtimeConfig)}) {}

std::optional<TickInput> LocalSource::TakeConfirmed() {
    if (_codes.empty()) {
        return std::nullopt;
    }
    TickInput input;
    input.SetCode(FirstSlot, _codes.front());
    _codes.pop_front();
    // One message goes with each tick; the rest wait for later codes.
    if (!_messages.empty()) {
        input.Messages.push_back(std::move(_messages.front()));
        _messages.pop_front();
    }
    return input;
}

void LocalSource::SubmitInput(int tick, InputCode code) {
    // Fills skipped ticks with the same code: after tick 3, a code for tick 5 is queued twice. A
    // tick already submitted adds nothing.
    for (; _submittedTick < tick; ++_submittedTick) {
        _codes.push_back(code);
    }
}

void LocalSource::Submit(Protocol::ReliableRequest request) {
    if (auto* addition = std::get_if<Protocol::AddPlayerRequest>(&request)) {
        _messages.push_back({FirstSlot, SlotMessageKind::PlayerAdded, std::move(addition->PlayerData)});
    } else if (auto* command = std::get_if<Protocol::CommandRequest>(&request)) {
        _messages.push_back({FirstSlot, SlotMessageKind::Command, std::move(command->Command)});
    }
}

// The base is initialized first, so it copies from the record before the move empties it.
ReplaySource::ReplaySource(ReplayRecord record)
    : OfflineSource({PlayerSlot{}, false, record.Session, record.RuntimeConfig}), _record(std::move(record)) {}

std::optional<TickInput> ReplaySource::TakeConfirmed() {
    if (IsExhausted()) {
        return std::nullopt;
    }
    // Moved out, so each tick can be given only once.
    return std::move(_record.Ticks[_next++]);
}

void ReplaySource::Submit(Protocol::ReliableRequest request) {
    const auto* report = std::get_if<Protocol::ChecksumReport>(&request);
    // Only checksums matter here, and the first mismatch stays.
    if (!report || _desyncTick) {
        return;
    }
    const auto recorded = std::ranges::find(_record.Checksums, report->Tick, &Protocol::ChecksumReport::Tick);
    if (recorded != _record.Checksums.end() && recorded->Checksum != report->Checksum) {
        _desyncTick = report->Tick;
    }
}

} // namespace Corvel::Lockstep
