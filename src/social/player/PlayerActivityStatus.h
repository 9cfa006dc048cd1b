#pragma once

#include "appservices/notifications/NotificationPermissionService.h"
#include "backend/client/records/PlayerData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {

/// Numbered as the presence statuses that they travel as.
enum class PlayerActivityType { Offline, Online, InParty, Playing };

/// What a player is doing, with what a friend needs in order to join in. Only this reads and writes the keys of a
/// presence's metadata. Times are in Unix seconds.
struct PlayerActivityStatus {
    PlayerActivityType Type = PlayerActivityType::Offline;
    std::string RoomId;
    std::string Region;
    std::string Mode;
    std::optional<std::int64_t> GameStartTime;
    /// When the player was last between two matches of a party.
    std::optional<std::int64_t> LastSeen;
    std::optional<NotificationAuthorizationState> PushPermission;
    bool AcceptsDirectJoin = false;

    static PlayerActivityStatus CreateOnline();
    /// Keeps the room, mode and times of the context.
    static PlayerActivityStatus CreateOffline(const std::optional<PlayerActivityStatus>& context = {});
    static PlayerActivityStatus CreateInParty(std::string roomId, std::string region, bool acceptsDirectJoin,
                                              std::string mode);
    static PlayerActivityStatus CreatePlaying(std::string roomId, std::string mode);
    static PlayerActivityStatus CreateBetweenGames(std::string roomId, std::string mode);
    static PlayerActivityStatus FromPresence(const Backend::PlayerPresence& presence);

    Backend::PresenceStatus ToPresenceStatus() const;
    Backend::PresenceMetadata ToMetadata() const;

    bool operator==(const PlayerActivityStatus&) const = default;
};

} // namespace Corvel
