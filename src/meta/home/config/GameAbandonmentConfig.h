#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

enum class AbandonmentOutcome { Revive = 0, LevelEnd = 1, Menu = 2 };

/// The remote configuration of leaving a match.
struct GameAbandonmentConfig : GatedFeatureConfig {
    GameAbandonmentConfig() { IsEnabled = true; }

    /// Zero or less never abandons a match.
    float MaxSuspendedTimeSeconds = 120.f;
    AbandonmentOutcome Outcome = AbandonmentOutcome::Revive;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MaxSuspendedTimeSeconds, Outcome)
};

} // namespace Corvel
