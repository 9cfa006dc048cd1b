#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class RoomClient;

/// Where the room service is and what this game is to it.
struct RoomAppSettings {
    /// "host:port" of the service that lists the regions; empty when none is configured.
    std::string NameServer;
    /// The pin of its certificate; without one, only a certificate that an authority vouches for is trusted.
    std::string Fingerprint;
    std::string AppVersion;
    /// The region to connect to; empty picks the best one.
    std::string FixedRegion;
    /// What an earlier ping of every region found, handed back so that they need not be pinged again.
    std::string BestRegionSummary;
};

/// Custom authentication: the service asks its owner whether these values name a player.
struct RoomAuthValues {
    std::string UserId;
    std::map<std::string, std::string> Parameters;
};

/// The room and seat that a client last held, kept so that a dropped player can take the seat back.
struct RoomReconnectionRecord {
    std::string RoomName;
    std::string Region;
    std::string AppVersion;
    std::string UserId;
    /// Unix seconds.
    std::int64_t ExpiresAt = 0;
};

/// The arguments of one connection to a named room.
struct RoomRequest {
    RoomAppSettings Settings;
    /// Seconds for which a dropped player's seat stays reserved.
    int PlayerTtlSeconds = 120;
    /// Seconds for which a room with nobody active in it stays.
    int EmptyRoomTtlSeconds = 120;
    std::string RoomName;
    int MaxPlayers = 20;
    CancellationToken Token;
    RoomAuthValues Auth;
    /// The room logic that the service runs beside the room.
    std::string PluginName;
    /// Seats reserved for these users; none keeps what the room has.
    std::optional<std::vector<std::string>> ExpectedUsers;
    /// Never create the room.
    bool JoinOnly = false;
    // For a rejoin only.
    std::optional<RoomReconnectionRecord> Reconnection;
    Ref<RoomClient> PreviousClient;
    bool FastReconnect = true;
};

} // namespace Corvel
