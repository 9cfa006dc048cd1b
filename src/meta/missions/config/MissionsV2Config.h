#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of daily missions and achievements. The three lists are JSON texts.
struct MissionsV2Config : GatedFeatureConfig {
    MissionsV2Config();

    /// The pool of daily missions, each with the range and step of its goal.
    std::string Missions;
    /// The economy reward of every daily mission.
    std::string MissionTap = "co_mission_claim";
    /// The main reward track: how many claimed missions each reward needs.
    std::string MainRewards;
    /// The lifetime achievements, with their tier goals and rewards.
    std::string Achievements;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Missions, MissionTap, MainRewards, Achievements)

    /// The first week's own count while its onboarding runs.
    int GetFirstTimeAppearanceValue() const override;
};

} // namespace Corvel
