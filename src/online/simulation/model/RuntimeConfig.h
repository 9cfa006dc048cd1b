#pragma once

#include "engine/data/Fields.h"
#include "online/simulation/model/Types.h"

#include <optional>
#include <string>

namespace Corvel::Simulation {

struct BotInfo {
    std::string PlayerNickname;
    std::string SkinId;
    std::string OutfitId;
    int TeamId = 0;
    int TeamSlotIndex = 0;
};

/// What a human's client says about it on joining.
struct RuntimePlayer {
    std::string PlayerNickname{};
    std::string SkinId{};
    std::string OutfitId{};
    int TeamId = -1;
    int TeamSlotIndex = -1;

    Lockstep::Bytes Encode() const;
    static std::optional<RuntimePlayer> Decode(Lockstep::ByteView bytes);
};

/// Everything that a match starts from, the same on every client. Assets are named as SimulationAssets knows them.
struct RuntimeConfig {
    std::int32_t Seed = 0;
    std::string Prototypes;
    std::string MatchSettings;
    std::vector<BotInfo> Bots;
    /// Humans and bots together.
    int MaxPlayers = 0;
    MultiplayerGameMode GameMode = MultiplayerGameMode::PaintBrawl;
    int MatchTimeSeconds = 0;
    /// Zero leaves it to the match settings.
    int RespawnTimeSeconds = 0;
    /// Touching one's own trail is harmless.
    bool AllowOwnTrailHit = false;
    /// Zero leaves these two to the player's template.
    Fixed PlayerMoveSpeed;
    Fixed SpeedIncreaseOnKill;
    Fixed MaxPlayerSpeed;
    bool EdgeSlideEnabled = false;
    bool ConstantRotationSpeedEnabled = false;
    Fixed ConstantRotationSpeedMultiplier;
    std::string ArenaName;
    /// Zero leaves these two to the arena.
    std::int64_t ArenaSizeRaw = 0;
    int ArenaSegmentCount = 0;
    int TeamBattleWinTerritoryPercent = 0;
    int TeamBattleTeamCount = 2;
    int TeamBattlePlayersPerTeam = 3;
    bool TeamBattleTrailConnectEnabled = false;
    int TeamBattleOrphanMinAreaPercent = 10;
    /// A killed team player leaves a grave for a teammate to revive him at; the respawn timer stays the way back.
    bool TeamBattleReviveEnabled = false;
    Fixed FriendlyBotHandicap;
    int FriendlyBotHandicapTeamOverride = -1;
    bool HandicapAwarenessEnabled = false;
    bool IsFromSnapshot = false;
    int SnapshotLocalPlayerEntityIndex = -1;
    /// Cheat commands are obeyed only in a debug match.
    bool IsDebugMatch = false;

    // What a mode's authored configuration may set; the party fills in the rest for each match.
    CORVEL_FIELDS(Prototypes, MatchSettings, MaxPlayers, GameMode, MatchTimeSeconds, RespawnTimeSeconds,
                  AllowOwnTrailHit, PlayerMoveSpeed, SpeedIncreaseOnKill, MaxPlayerSpeed, EdgeSlideEnabled,
                  TeamBattleWinTerritoryPercent, TeamBattleTeamCount, TeamBattlePlayersPerTeam,
                  TeamBattleTrailConnectEnabled, TeamBattleOrphanMinAreaPercent, FriendlyBotHandicap,
                  FriendlyBotHandicapTeamOverride, HandicapAwarenessEnabled)

    bool IsTeamBattle() const { return GameMode == MultiplayerGameMode::TeamBattle; }
    /// Whether the numbers are ones that a match can be played with. A configuration may come from a peer.
    bool IsPlayable() const;

    Lockstep::Bytes Encode() const;
    static std::optional<RuntimeConfig> Decode(Lockstep::ByteView bytes);
};

} // namespace Corvel::Simulation
