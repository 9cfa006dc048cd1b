/*
 * Holds the tunable values of an offline match: zone radii, speeds, frame rate switches, bot
 * behaviour and two tap ids. The initialisers are the values a freshly built config starts with.
 * It carries data and makes no decisions, apart from handing its tap ids to the economy interface.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of the offline match.
struct GameplayConfig : FeatureConfig, IEconomyFeature {
    float ZoneStartRadius = 3.f;
    float StartBiggerZoneStartRadius = 11.86f;
    float SafeZoneRadius = 0.f;
    bool CapFPS = false;
    bool SmoothTimestep = true;
    bool UICapFPS = false;
    float PlayerBaseSpeed = 10.f;
    float BotBaseSpeed = 10.f;
    float PlayerSpeedIncrementPerKill = 0.5f;
    float MaximumPlayerSpeed = 2147483648.f;
    // Both taps share one default id, so DebugTapIds returns it twice until one of them changes;
    // callers must accept duplicates.
    std::string KillTap = "co_02";
    std::string ZoneCreationTap = "co_02";
    // From here to PauseBotsAfterGame are the five bot switches. With DisabledBotsFTA at 0, a
    // count of 0 is not below it, so they apply from the start.
    bool SpawnBotsFirstLaunch = true;
    bool SpawnBotsPostFirstLaunch = true;
    bool PauseBotsDuringRevive = false;
    bool PauseBotsDuringBreaktime = true;
    bool PauseBotsAfterGame = false;
    /// Below this count the five bot switches above give way to the built-in policy.
    int DisabledBotsFTA = 0;
    /// What is counted: 1 for countries conquered, 2 for sessions, otherwise games played.
    int DisabledBotsFTAType = 0;
    bool UIReducePhysicsUpdates = true;
    bool EnableCameraDamping = false;
    int TargetFPSCap = 30;
    bool DisablePlayerNameInGame = true;
    // Names each field declared above, after the base struct; keep it in step when adding,
    // renaming or removing one.
    CORVEL_DERIVED_FIELDS(FeatureConfig, ZoneStartRadius, StartBiggerZoneStartRadius, SafeZoneRadius, CapFPS,
                          SmoothTimestep, UICapFPS, PlayerBaseSpeed, BotBaseSpeed, PlayerSpeedIncrementPerKill,
                          MaximumPlayerSpeed, KillTap, ZoneCreationTap, SpawnBotsFirstLaunch, SpawnBotsPostFirstLaunch,
                          PauseBotsDuringRevive, PauseBotsDuringBreaktime, PauseBotsAfterGame, DisabledBotsFTA,
                          DisabledBotsFTAType, UIReducePhysicsUpdates, EnableCameraDamping, TargetFPSCap,
                          DisablePlayerNameInGame)

    std::vector<std::string> DebugTapIds() const override { return {KillTap, ZoneCreationTap}; }
};

} // namespace Corvel
