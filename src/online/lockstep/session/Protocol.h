#pragma once

// What a client and the relay say to each other. Each side repeats whatever the other has not acknowledged, so no
// single packet matters.

#include "online/lockstep/frame/SessionConfig.h"
#include "online/lockstep/frame/TickInput.h"
#include "online/lockstep/session/Transport.h"

#include <string>
#include <variant>

namespace Corvel::Lockstep::Protocol {

inline constexpr int Version = 6;
inline constexpr std::size_t MaxPacketBytes = 128 * 1024;
inline constexpr std::size_t MaxConfigBytes = 16 * 1024;
inline constexpr std::size_t MaxPayloadBytes = 1024;
inline constexpr std::size_t MaxRequestsPerPacket = 32;
/// A side that hears nothing for this long takes the link for dead.
inline constexpr Microseconds SilenceTimeout = 8 * OneSecond;

/// Asks for a slot. The first client's configuration becomes everybody's.
struct Hello {
    int ProtocolVersion = Version;
    SessionConfig Session;
    Bytes RuntimeConfig;
};

struct AddPlayerRequest {
    Bytes PlayerData;
};

struct CommandRequest {
    Bytes Command;
};

struct ChecksumReport {
    int Tick = 0;
    std::uint64_t Checksum = 0;
};

/// Delivered exactly once and in order.
using ReliableRequest = std::variant<AddPlayerRequest, CommandRequest, ChecksumReport>;

struct ClientUpdate {
    Microseconds SentAt = 0;
    /// The client has every confirmed tick up to this one.
    int LastReceivedTick = 0;
    int FirstInputTick = 0;
    std::vector<InputCode> Inputs;
    std::uint32_t FirstRequest = 0;
    std::vector<ReliableRequest> Requests;
};

struct Goodbye {};

struct Welcome {
    PlayerSlot Slot;
    /// The slot's player is in the match already: this is a rejoin.
    bool HasPlayer = false;
    SessionConfig Session;
    Bytes RuntimeConfig;
};

struct RelayUpdate {
    /// The tick clock; it stands at zero until the match starts.
    Microseconds Clock = 0;
    /// The newest `SentAt` heard, plus the time since, from which the client takes its round trip.
    Microseconds Echo = 0;
    std::uint32_t RequestsReceived = 0;
    /// The first tick at which two clients disagreed.
    std::optional<int> DesyncTick;
    int FirstTick = 0;
    std::vector<TickInput> Ticks;
};

struct Dismissal {
    std::string Reason;
};

using ClientPacket = std::variant<Hello, ClientUpdate, Goodbye>;
using RelayPacket = std::variant<Welcome, RelayUpdate, Dismissal>;

Bytes Encode(const ClientPacket& packet);
Bytes Encode(const RelayPacket& packet);
/// Nothing for a malformed packet.
std::optional<ClientPacket> DecodeClientPacket(ByteView bytes);
std::optional<RelayPacket> DecodeRelayPacket(ByteView bytes);

} // namespace Corvel::Lockstep::Protocol
