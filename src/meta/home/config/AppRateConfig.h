#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

enum class RateTriggerType { chest = 0, chest_classic = 1, game = 2, country_complete = 3 };

/// The remote configuration of the rating prompt.
struct AppRateConfig : GatedFeatureConfig {
    AppRateConfig() { IsEnabled = true; }

    /// When a pending prompt is shown.
    RateTriggerType TriggerType = RateTriggerType::chest;
    int InitialDelay = 0;
    /// What counts as a tick.
    RateTriggerType RepeatType = RateTriggerType::country_complete;
    int Repeat = 3;
    /// 0 is no limit.
    int MaxPrompts = 3;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, TriggerType, InitialDelay, RepeatType, Repeat, MaxPrompts)
};

} // namespace Corvel
