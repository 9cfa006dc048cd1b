#pragma once

#include "online/lockstep/session/Protocol.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Lockstep {

struct RelaySettings {
    /// The users whose players the tick clock waits for: it starts once each has sent one, or StartTimeout after the
    /// first hello. With nobody named, the first player starts it.
    std::vector<std::string> ExpectedUsers;
    Microseconds StartTimeout = 10 * OneSecond;
    /// How long the player of a lost connection stays in the match, waiting for a rejoin.
    Microseconds RejoinWindow = 20 * OneSecond;
    /// Bounds the history that one match can pile up.
    Microseconds MaxDuration = 3600 * OneSecond;
    /// Names the match in the log.
    std::string Name = "The relay";
};

/// The server's side of a match. It simulates nothing: it owns the tick clock, gives out slots, confirms each tick's
/// input on time whoever is late, keeps the history for those who rejoin, and compares checksums.
class InputRelay {
public:
    explicit InputRelay(RelaySettings settings = {}) : _settings(settings) {}

    /// Takes on a client's link. The host vouches for the user id; a user who attaches again gets their old slot.
    void Attach(std::string userId, std::shared_ptr<Transport> transport);
    /// Call at least once a tick.
    void Update(Microseconds elapsed);
    /// A user who will not come, having left the match's room: the clock's start waits for its player no more.
    void StopWaitingFor(const std::string& userId);

    int ConfirmedTick() const { return static_cast<int>(_history.size()); }
    std::optional<int> DesyncTick() const { return _desyncTick; }
    /// True once nobody is connected and either no match was opened (what came was a stray packet, after the end of
    /// the last one), or nobody may still rejoin it, or the last to go said goodbye: a match that its players left is
    /// over, whoever dropped out of it before.
    bool IsAbandoned() const;

private:
    struct Seat {
        std::string UserId;
        bool HasPlayer = false;
        /// When the player came, for the log of the clock's start.
        Microseconds PlayerAt = 0;
        std::optional<Microseconds> AbsentSince;
        InputCode Code = 0;
        /// The tick that Code was sent for.
        int CodeTick = 0;
        std::map<int, InputCode> FutureCodes;
        std::deque<SlotMessage> Messages;
    };

    struct Peer {
        std::string UserId;
        std::shared_ptr<Transport> Link;
        Microseconds HeardAt = 0;
        PlayerSlot Slot{};
        bool IsDismissed = false;
        bool SaidGoodbye = false;
        /// Known from the first update on.
        std::optional<Microseconds> ClockOffset{};
        Microseconds NewestSentAt = 0;
        int LastReceivedTick = 0;
        std::uint32_t RequestsReceived = 0;
        Microseconds NextSendAt = 0;
    };

    void ReceiveFrom(Peer& peer);
    void Handle(Peer& peer, const Protocol::Hello& hello);
    void Handle(Peer& peer, const Protocol::ClientUpdate& update);
    void Handle(Peer& peer, const Protocol::Goodbye& goodbye);
    bool Accept(PlayerSlot slot, const Protocol::AddPlayerRequest& request);
    bool Accept(PlayerSlot slot, const Protocol::CommandRequest& request);
    bool Accept(PlayerSlot slot, const Protocol::ChecksumReport& report);
    void AcceptInputs(Seat& seat, const Protocol::ClientUpdate& update) const;
    void AcceptRequests(Peer& peer, const Protocol::ClientUpdate& update);

    PlayerSlot ClaimSeat(const std::string& userId);
    Seat& SeatOf(PlayerSlot slot) { return _seats[static_cast<std::size_t>(slot.Index)]; }
    const Seat& SeatOf(PlayerSlot slot) const { return _seats[static_cast<std::size_t>(slot.Index)]; }
    void RemovePlayer(PlayerSlot slot);
    void Dismiss(Peer& peer, std::string reason);
    void DropLostPeers();
    void AdvanceClock(Microseconds elapsed);
    bool HasPlayer(const std::string& userId) const;
    void LogStart(bool isComplete) const;
    void ConfirmTick();
    void SendUpdate(Peer& peer) const;

    RelaySettings _settings;
    Microseconds _now = 0;
    std::optional<Protocol::Hello> _match;
    Microseconds _openedAt = 0;
    std::optional<Microseconds> _clock;
    std::vector<Seat> _seats;
    std::vector<Peer> _peers;
    /// Tick n is at index n - 1.
    std::vector<TickInput> _history;
    std::map<int, std::uint64_t> _checksums;
    /// The payloads of every message taken in, queued or in the history.
    std::size_t _payloadBytes = 0;
    std::optional<int> _desyncTick;
    /// Whether the last client that the relay let go had said goodbye.
    bool _lastLeftByGoodbye = false;
};

} // namespace Corvel::Lockstep
