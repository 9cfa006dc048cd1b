#pragma once

#include "features/FeatureConfig.h"

#include <vector>

namespace Corvel {

/// The remote configuration of interstitials during a match.
struct IngameFSConfig : FeatureConfig {
    bool UseIngameFS = true;
    bool DisableForSpenders = false;
    // The configuration carries the rest, and nothing reads them.
    bool UseGates = false;
    int SecondBetweenGates = 60;
    bool HasTriggerFromKill = true;
    int KillTrigger = 3;
    bool HasPercentTrigger = false;
    float PercentTrigger = 1.f;
    bool RewardBonus = true;
    std::vector<int> PowerUpOrder;

    CORVEL_DERIVED_FIELDS(FeatureConfig, UseIngameFS, UseGates, SecondBetweenGates, HasTriggerFromKill, KillTrigger,
                          HasPercentTrigger, PercentTrigger, RewardBonus, DisableForSpenders, PowerUpOrder)

    bool GetIsEnabledValue() const override { return UseIngameFS; }
};

} // namespace Corvel
