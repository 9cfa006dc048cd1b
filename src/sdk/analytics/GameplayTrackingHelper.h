#pragma once

#include "engine/object/Object.h"
#include "sdk/tracking/EventProperties.h"

#include <string>

namespace Corvel {

class GameplayMilestonesPrize;
class Player;
struct GameplayMetrics;
struct KillerInfoStruct;

/// How the local player of a team battle stood at its death.
struct TeamBattleDeathReport {
    std::string Reason;
    bool ReviveOffered = false;
    int ReviveCount = 0;
    float MatchSeconds = 0.f;
    /// From 0 to 1.
    float TeamArea = 0.f;
    int Kills = 0;
    int PumpsUsed = 0;
    int EnemyCount = 0;
};

/// Builds the analytics events of an offline match.
class GameplayTrackingHelper {
public:
    static inline int LocalPlayerCharacterPowersUsedCount = 0;
    static inline int LocalPlayerSpeedBoostsUsed = 0;
    static inline int LocalPlayerSpeedBoostKills = 0;

    /// This is also what counts the match as played.
    static void TrackGameStarted(const Handle<Player>& localPlayer);
    static void TrackGameFinished(bool win, int flooredFillPercentage, const GameplayMetrics& metrics,
                                  const KillerInfoStruct& killerInfos);
    static void TrackPlayerKilled(int pumpUsed, bool reviveOffered, float percent, const std::string& killerProfile);
    static void TrackTeamBattlePlayerKilled(const TeamBattleDeathReport& death);
    static void TrackQuickRespawn(int count, bool isFsShown);
    static void MultiplyGameplayMilestones(const std::vector<Ref<GameplayMilestonesPrize>>& prizes, int index);
    /// Drops, with an error, whatever is past the number of parameters that the service takes.
    static Sdk::EventProperties VerifyEventData(Sdk::EventProperties data);
};

} // namespace Corvel
