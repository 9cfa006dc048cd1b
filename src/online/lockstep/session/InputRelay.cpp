/*
 * Turns the packets of a match's clients into one shared history of confirmed ticks. Each Update
 * reads the links, advances the clock, confirms the ticks that are due, drops lost peers and sends
 * every remaining peer with a known clock offset what it has not acknowledged. Seats hold what
 * must outlast a connection, namely the player, its codes and its queued messages, while peers
 * hold the state of one link. A hello must come first, as it gives the peer the slot that its
 * updates need.
 */
#include "online/lockstep/session/InputRelay.h"

#include "online/lockstep/core/Diagnostics.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <iterator>

namespace Corvel::Lockstep {
namespace {

constexpr int MaxPacketsPerUpdate = 64;
// Counted from the last confirmed tick: with 100 confirmed, codes for ticks 101 to 356 are kept.
constexpr int MaxTicksAhead = 256;
constexpr std::size_t MaxQueuedMessages = 16;
constexpr std::size_t MaxTicksPerPacket = 240;
constexpr std::size_t MaxPayloadBytesPerPacket = 16 * 1024;
constexpr Microseconds IdleSendInterval = OneSecond / 20;
// Keeps the sums and differences made with a client's timestamp far from overflowing.
constexpr Microseconds MaxTimestamp = Microseconds{1} << 56;
/// What the commands and players of one match may hold, kept for those who rejoin: a match of the game's sends a
/// small part of it in an hour, and a member who would pass it is let go.
constexpr std::size_t MaxMatchPayloadBytes = 8u << 20;

} // namespace

void InputRelay::Attach(std::string userId, std::shared_ptr<Transport> transport) {
    for (Peer& peer : _peers) {
        if (peer.UserId == userId) {
            Dismiss(peer, "Joined from another connection");
        }
    }
    // The old link has to go before the new one says hello: dropping it marks the seat absent, and
    // the hello clears that mark. The other way round, a connected user would count as absent.
    DropLostPeers();
    _peers.push_back({.UserId = std::move(userId), .Link = std::move(transport), .HeardAt = _now});
}

void InputRelay::Update(Microseconds elapsed) {
    _now += elapsed;
    // Read before the clock moves, so that codes that have just arrived still count for the ticks
    // confirmed below.
    for (Peer& peer : _peers) {
        ReceiveFrom(peer);
    }
    const int confirmedBefore = ConfirmedTick();
    AdvanceClock(elapsed);
    DropLostPeers();
    for (Peer& peer : _peers) {
        // SendUpdate reads ClockOffset, so a peer without an accepted update is passed over. The
        // others hear of new ticks at once, and otherwise every 50 ms.
        if (peer.ClockOffset && (ConfirmedTick() != confirmedBefore || _now >= peer.NextSendAt)) {
            SendUpdate(peer);
        }
    }
}

bool InputRelay::IsAbandoned() const {
    const auto mayReturn = [&](const Seat& seat) {
        return seat.HasPlayer && seat.AbsentSince && _now - *seat.AbsentSince < _settings.RejoinWindow;
    };
    return _peers.empty() && (!_match || _lastLeftByGoodbye || std::ranges::none_of(_seats, mayReturn));
}

void InputRelay::StopWaitingFor(const std::string& userId) {
    // The erase is part of the test: it is not reached once the clock runs, and a user whose
    // player is already in leaves the list without a log line.
    if (_clock || std::erase(_settings.ExpectedUsers, userId) == 0 || HasPlayer(userId)) {
        return;
    }
    SimulationLog::Info("{}: {} left the room before the match's clock started, and is waited for no more",
                        _settings.Name, userId);
}

bool InputRelay::HasPlayer(const std::string& userId) const {
    const auto seat = std::ranges::find(_seats, userId, &Seat::UserId);
    return seat != _seats.end() && seat->HasPlayer;
}

void InputRelay::ReceiveFrom(Peer& peer) {
    // The limit keeps one busy link from holding up the others; what remains is read in the next
    // update. A packet that does not decode counts towards it but does not renew HeardAt.
    for (int count = 0; count < MaxPacketsPerUpdate && !peer.IsDismissed; ++count) {
        const auto bytes = peer.Link->Receive();
        if (!bytes) {
            return;
        }
        if (const auto packet = Protocol::DecodeClientPacket(*bytes)) {
            peer.HeardAt = _now;
            std::visit([&](const auto& message) { Handle(peer, message); }, *packet);
        }
    }
}

void InputRelay::Handle(Peer& peer, const Protocol::Hello& hello) {
    if (hello.ProtocolVersion != Protocol::Version || !hello.Session.IsValid() ||
        hello.RuntimeConfig.size() > Protocol::MaxConfigBytes) {
        Dismiss(peer, "Incompatible client");
        return;
    }
    // The first accepted hello settles the session and the config for everyone. Later clients are
    // welcomed with these, whatever their own hello held.
    if (!_match) {
        _match = hello;
        _openedAt = _now;
        SimulationLog::Info("{}: {} opens a match of {} places; its clock starts once {} are in, or {} s from now",
                            _settings.Name, peer.UserId, hello.Session.PlayerCount,
                            _settings.ExpectedUsers.empty()
                                ? "the first player"
                                : fmt::format("{}", fmt::join(_settings.ExpectedUsers, ", ")),
                            _settings.StartTimeout / OneSecond);
    }
    peer.Slot = ClaimSeat(peer.UserId);
    if (!peer.Slot) {
        Dismiss(peer, "The match is full");
        return;
    }
    Seat& seat = SeatOf(peer.Slot);
    seat.AbsentSince.reset();
    peer.Link->Send(
        Protocol::Encode(Protocol::Welcome{peer.Slot, seat.HasPlayer, _match->Session, _match->RuntimeConfig}));
}

void InputRelay::Handle(Peer& peer, const Protocol::ClientUpdate& update) {
    if (!peer.Slot || update.SentAt < 0 || update.SentAt > MaxTimestamp) {
        return;
    }
    if (update.SentAt >= peer.NewestSentAt) {
        peer.NewestSentAt = update.SentAt;
        // The client's clock minus the relay's, so an echo includes the time spent waiting here:
        // sent at 5,000,000 and received at 2,000,000 gives 3,000,000, and a reply at 2,010,000
        // echoes 5,010,000. Packets that arrive out of order do not set it back.
        peer.ClockOffset = update.SentAt - _now;
    }
    // Never falls, and never passes the history's end, because SendUpdate uses it as an offset
    // into the history.
    peer.LastReceivedTick = std::clamp(update.LastReceivedTick, peer.LastReceivedTick, ConfirmedTick());
    AcceptInputs(SeatOf(peer.Slot), update);
    AcceptRequests(peer, update);
}

void InputRelay::Handle(Peer& peer, const Protocol::Goodbye&) {
    if (peer.Slot) {
        RemovePlayer(peer.Slot);
    }
    peer.IsDismissed = true;
    peer.SaidGoodbye = true;
}

void InputRelay::AcceptInputs(Seat& seat, const Protocol::ClientUpdate& update) const {
    int tick = update.FirstInputTick;
    for (const InputCode code : update.Inputs) {
        if (tick > ConfirmedTick() + MaxTicksAhead) {
            return;
        }
        if (tick > ConfirmedTick()) {
            // Clients may send a tick's code repeatedly; emplace keeps the first one.
            seat.FutureCodes.emplace(tick, code);
        } else if (tick > seat.CodeTick) {
            // Too late for its own tick, but a better guess for the next ones than what we are repeating.
            seat.Code = code;
            seat.CodeTick = tick;
        }
        ++tick;
    }
}

void InputRelay::AcceptRequests(Peer& peer, const Protocol::ClientUpdate& update) {
    if (update.FirstRequest > peer.RequestsReceived) {
        return;
    }
    const auto accept = [&](const auto& request) { return Accept(peer.Slot, request); };
    // Requests are numbered across packets, and this skips those already taken: with 5 received
    // and a packet starting at 3, it begins at index 2. A packet that starts beyond the count
    // would leave a gap, so it is ignored above.
    for (std::size_t index = peer.RequestsReceived - update.FirstRequest; index < update.Requests.size(); ++index) {
        if (_payloadBytes > MaxMatchPayloadBytes) {
            Dismiss(peer, "Too many commands");
            return;
        }
        if (!std::visit(accept, update.Requests[index])) {
            // Left unacknowledged, so the client offers it again.
            return;
        }
        ++peer.RequestsReceived;
    }
}

bool InputRelay::Accept(PlayerSlot slot, const Protocol::AddPlayerRequest& request) {
    Seat& seat = SeatOf(slot);
    // A second player or an oversized one is dropped but still acknowledged, since a false would
    // make the client offer it again and hold up the requests behind it.
    if (!seat.HasPlayer && request.PlayerData.size() <= Protocol::MaxPayloadBytes) {
        seat.HasPlayer = true;
        seat.PlayerAt = _now;
        _payloadBytes += request.PlayerData.size();
        seat.Messages.push_back({slot, SlotMessageKind::PlayerAdded, request.PlayerData});
    }
    return true;
}

bool InputRelay::Accept(PlayerSlot slot, const Protocol::CommandRequest& request) {
    Seat& seat = SeatOf(slot);
    // ConfirmTick takes one message per seat and tick, so a full queue has room again after the
    // next tick.
    if (seat.Messages.size() >= MaxQueuedMessages) {
        return false;
    }
    if (seat.HasPlayer && request.Command.size() <= Protocol::MaxPayloadBytes) {
        _payloadBytes += request.Command.size();
        seat.Messages.push_back({slot, SlotMessageKind::Command, request.Command});
    }
    return true;
}

bool InputRelay::Accept(PlayerSlot, const Protocol::ChecksumReport& report) {
    if (report.Tick >= 1 && report.Tick <= ConfirmedTick()) {
        // The first report for a tick becomes the reference for the later ones, and only the first
        // mismatch found is kept.
        const std::uint64_t first = _checksums.try_emplace(report.Tick, report.Checksum).first->second;
        if (first != report.Checksum && !_desyncTick) {
            _desyncTick = report.Tick;
        }
    }
    return true;
}

PlayerSlot InputRelay::ClaimSeat(const std::string& userId) {
    const auto found = std::ranges::find(_seats, userId, &Seat::UserId);
    // For an unknown user this is the index just past the last seat, hence the next free slot.
    // With 2 places taken of 2, a newcomer gets index 2 and is refused, while a known user gets
    // the old index back. Seats are never erased, so indices stay valid.
    const PlayerSlot slot{static_cast<std::int32_t>(found - _seats.begin())};
    if (slot.Index >= _match->Session.PlayerCount) {
        return {};
    }
    if (found == _seats.end()) {
        _seats.emplace_back().UserId = userId;
    }
    return slot;
}

void InputRelay::RemovePlayer(PlayerSlot slot) {
    Seat& seat = SeatOf(slot);
    // The exchange queues the removal once, although ConfirmTick calls this on every tick after
    // the rejoin window.
    if (std::exchange(seat.HasPlayer, false)) {
        seat.Messages.push_back({slot, SlotMessageKind::PlayerRemoved, {}});
    }
}

void InputRelay::Dismiss(Peer& peer, std::string reason) {
    peer.Link->Send(Protocol::Encode(Protocol::Dismissal{std::move(reason)}));
    // Only marks the peer, as callers still hold a reference to it or loop over _peers;
    // DropLostPeers erases it.
    peer.IsDismissed = true;
}

void InputRelay::DropLostPeers() {
    // A link that closed still holds what its peer sent before it went: a goodbye just ahead of the close lets the
    // player go at once, where the lost link alone would keep its place for a rejoin.
    for (Peer& peer : _peers) {
        if (!peer.IsDismissed && !peer.Link->IsConnected()) {
            ReceiveFrom(peer);
        }
    }
    std::erase_if(_peers, [&](const Peer& peer) {
        const bool isLost =
            peer.IsDismissed || !peer.Link->IsConnected() || _now - peer.HeardAt > Protocol::SilenceTimeout;
        if (isLost && peer.Slot) {
            SeatOf(peer.Slot).AbsentSince = _now;
        }
        if (isLost) {
            _lastLeftByGoodbye = peer.SaidGoodbye;
        }
        return isLost;
    });
}

void InputRelay::AdvanceClock(Microseconds elapsed) {
    if (!_clock) {
        const bool isComplete =
            std::ranges::any_of(_seats, &Seat::HasPlayer) &&
            std::ranges::all_of(_settings.ExpectedUsers, [&](const std::string& user) { return HasPlayer(user); });
        if (_match && (isComplete || _now - _openedAt >= _settings.StartTimeout)) {
            LogStart(isComplete);
            // Ticks start with the next update, which is the first to add its elapsed time.
            _clock = 0;
        }
        return;
    }
    _clock = std::min(*_clock + elapsed, _settings.MaxDuration);
    // Derived from the whole clock, so rounding does not add up: at 60 updates a second, 100,000
    // µs make 6 ticks due. A long update confirms several at once.
    while (ConfirmedTick() < *_clock * _match->Session.UpdateFPS / OneSecond) {
        ConfirmTick();
    }
    if (_clock == _settings.MaxDuration) {
        for (Peer& peer : _peers) {
            Dismiss(peer, "The match ran too long");
        }
    }
}

void InputRelay::LogStart(bool isComplete) const {
    const auto since = [&](Microseconds at) { return static_cast<double>(at - _openedAt) / OneSecond; };
    std::string players;
    for (const Seat& seat : _seats) {
        if (seat.HasPlayer) {
            players += fmt::format("{}{} at {:.1f} s", players.empty() ? "" : ", ", seat.UserId, since(seat.PlayerAt));
        }
    }
    std::string playerless;
    for (const Peer& peer : _peers) {
        if (peer.Slot && !SeatOf(peer.Slot).HasPlayer) {
            playerless += fmt::format("{}{}", playerless.empty() ? "" : ", ", peer.UserId);
        }
    }
    std::vector<std::string> missing;
    std::ranges::copy_if(_settings.ExpectedUsers, std::back_inserter(missing),
                         [&](const std::string& user) { return !HasPlayer(user); });
    // Time running out with nobody missing means that no expected user is listed and no player
    // came.
    const std::string reason = isComplete ? std::string("with every player that it waited for")
                               : missing.empty()
                                   ? fmt::format("as its {} s of waiting are over", _settings.StartTimeout / OneSecond)
                                   : fmt::format("without {}, who did not come in {} s", fmt::join(missing, ", "),
                                                 _settings.StartTimeout / OneSecond);
    SimulationLog::Info("{}: the match's clock starts {:.1f} s after it opened, {}; in: {}{}", _settings.Name,
                        since(_now), reason, players.empty() ? "nobody" : players,
                        playerless.empty() ? "" : "; connected with no player yet: " + playerless);
}

void InputRelay::ConfirmTick() {
    // Read before the history grows, as ConfirmedTick is its size.
    const int tick = ConfirmedTick() + 1;
    TickInput& confirmed = _history.emplace_back();
    for (PlayerSlot slot{0}; slot.Index < std::ssize(_seats); ++slot.Index) {
        Seat& seat = SeatOf(slot);
        // With no code for this tick, the seat's last one is repeated.
        if (auto code = seat.FutureCodes.extract(tick)) {
            seat.Code = code.mapped();
            seat.CodeTick = tick;
        }
        if (seat.AbsentSince && _now - *seat.AbsentSince >= _settings.RejoinWindow) {
            RemovePlayer(slot);
        }
        // An absent player's input is zero, not the last code held down until the rejoin.
        confirmed.Codes.push_back(seat.AbsentSince ? InputCode{0} : seat.Code);
        if (!seat.Messages.empty()) {
            confirmed.Messages.push_back(std::move(seat.Messages.front()));
            seat.Messages.pop_front();
        }
    }
}

void InputRelay::SendUpdate(Peer& peer) const {
    Protocol::RelayUpdate update{.Clock = _clock.value_or(0),
                                 .Echo = _now + *peer.ClockOffset,
                                 .RequestsReceived = peer.RequestsReceived,
                                 .DesyncTick = _desyncTick,
                                 .FirstTick = peer.LastReceivedTick + 1,
                                 .Ticks = {}};
    std::size_t payloadBytes = 0;
    // Tick n is at index n - 1, so this starts at the tick after the last one received. Ticks are
    // sent again until the client acknowledges them.
    for (const TickInput& tick : std::span(_history).subspan(static_cast<std::size_t>(peer.LastReceivedTick))) {
        // Tested before a tick is added, so even one with a payload above the limit is sent and
        // the client still advances.
        if (update.Ticks.size() == MaxTicksPerPacket || payloadBytes > MaxPayloadBytesPerPacket) {
            break;
        }
        update.Ticks.push_back(tick);
        for (const SlotMessage& message : tick.Messages) {
            payloadBytes += message.Payload.size();
        }
    }
    peer.Link->Send(Protocol::Encode(std::move(update)));
    peer.NextSendAt = _now + IdleSendInterval;
}

} // namespace Corvel::Lockstep
