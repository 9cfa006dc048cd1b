#pragma once

#include <cstdint>
#include <string>

namespace Corvel {

/// The match settings that only the host decides, published with the load signal and read back by every member.
struct PartyHostOwnedSharedSettings {
    int MatchTime = 60;
    int RespawnTime = 3;
    bool AllowOwnTrailHit = true;
    bool ConstantRotationSpeedEnabled = false;
    float ConstantRotationSpeedMultiplier = 1.f;
    int TeamBattleTeamCount = 2;
    int TeamBattlePlayersPerTeam = 3;
    int TeamBattleWinPercent = 65;
    /// Empty when there are no seats.
    std::string TeamBattleSeatsJson;
    float PlayerMoveSpeed = 10.f;
    float SpeedIncreaseOnKill = 0.5f;
    float MaximumPlayerSpeed = 0.f;
    bool EdgeSlideEnabled = true;
    float FriendlyBotHandicap = 0.f;
    bool HandicapAwarenessEnabled = true;
    /// The raw value of a fixed-point arena radius.
    std::int64_t ArenaSizeRaw = 0;
    int ArenaSegmentCount = 0;
    std::string ArenaName;
    /// Humans and bots together.
    int TotalPlayers = 0;
};

/// How many players the online modes allow.
struct MultiplayerLimits {
    /// The smaller of the simulation's maximum and 30.
    static constexpr int MaxMatchPlayers = 20;
};

} // namespace Corvel
