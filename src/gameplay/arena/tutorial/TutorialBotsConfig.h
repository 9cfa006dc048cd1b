#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the tutorial match.
struct TutorialBotsConfig : GatedFeatureConfig {
    TutorialBotsConfig() { IsEnabled = true; }

    int CompletedCountriesThreshold = 1;
    /// One id, or entries of "conquered count:id" joined by ';'.
    std::string ProfilesMappingId = "progressive_long";
    bool BlinkingTrail = false;
    /// The own-trail hint shows at every hit while quick respawn is in force; otherwise at this many first hits.
    bool ShowTrailHitOnQR = false;
    int ShowTrailHitByCount = 0;
    bool UseTrailRedSegment = false;
    bool RefreshProfileOnReplay = true;
    float PlayerSpawnX = 0.f;
    float PlayerSpawnY = -20.f;
    int FixedBotCount = 10;
    bool ResetAllBotsOnReplay = false;
    bool AllowPassiveSuicideFatalDistance = false;
    bool EnableQuickRespawn = false;
    float QuickRespawnBeforePercent = 15.f;
    /// Quick respawns may show interstitials, once a match has had this many.
    bool EnableFSDuringTuto = false;
    int TutoFSGracePeriodRevives = 3;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, CompletedCountriesThreshold, ProfilesMappingId, BlinkingTrail,
                          ShowTrailHitOnQR, ShowTrailHitByCount, UseTrailRedSegment, RefreshProfileOnReplay,
                          PlayerSpawnX, PlayerSpawnY, FixedBotCount, ResetAllBotsOnReplay,
                          AllowPassiveSuicideFatalDistance, EnableQuickRespawn, QuickRespawnBeforePercent,
                          EnableFSDuringTuto, TutoFSGracePeriodRevives)
};

} // namespace Corvel
