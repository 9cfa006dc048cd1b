/*
 * Records that describe a player, the player's guild and presence, and the slices of a
 * leaderboard. Optional fields keep absent apart from present but empty or zero, which the plain
 * strings and numbers beside them cannot do.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

enum class SubscriptionType { NoSub, Gold, Elite };
enum class PresenceStatus { Offline, Online, InLobby, InGame };

using PresenceMetadata = std::map<std::string, std::string>;

struct PlayerPresence {
    PresenceStatus Status = PresenceStatus::Offline;
    PresenceMetadata Metadata;
};

struct Badge {
    int BestInPosition = 0;
    int Counter = 0;
    std::string CampaignId;
    int Tier = 0;
};

struct NameOverride {
    std::vector<std::string> Values;
};

struct FrameOverride {
    std::vector<std::string> Values;
};

struct GuildData {
    std::string Id;
    std::string Name;
    std::string Logo;
    // A present override may still hold an empty list, which differs from an absent one. Backend::
    // is needed because the member has the type's name.
    std::optional<Backend::NameOverride> NameOverride;
    std::optional<Backend::FrameOverride> FrameOverride;
};

/// What the backend tells anybody about a player.
struct PlayerData {
    std::string Id;
    /// Absent while a leaderboard's row has not been loaded.
    std::optional<std::string> DisplayName;
    std::string AvatarUrl;
    std::string AvatarId;
    std::int64_t Points = 0;
    /// From 1.
    int PositionInRanking = 0;
    std::string CountryCode;
    std::optional<Backend::Badge> Badge;
    // The initialiser can name the type unqualified although the member hides it, since a lookup
    // before :: passes over variables.
    Backend::SubscriptionType SubscriptionType = SubscriptionType::NoSub;
    std::string FrameId;
    std::vector<std::string> BadgeIds;
    std::optional<GuildData> Guild;
    bool Online = false;
    int LastActiveUnix = 0;
    std::optional<PlayerPresence> Presence;
};

struct LeaderboardNumScores {
    int MaxTopScores = 0;
    int MaxAheadScores = 0;
    int MaxBehindScores = 0;
};

struct LeaderboardData {
    std::vector<PlayerData> TopPlayers;
    std::vector<PlayerData> AheadPlayers;
    std::vector<PlayerData> BehindPlayers;
    // May be absent while the three lists are filled; nothing here ties it to an entry in them.
    std::optional<PlayerData> Player;
};

} // namespace Corvel::Backend
