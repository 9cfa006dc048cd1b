#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of taking over a victim's train.
struct StealBotTrainConfig : GatedFeatureConfig {
    /// Nothing is stolen for a train of this length.
    int PlayerMaxTrainSize = 40;
    int BotMaxTrainSize = 20;
    bool BotsCanSteal = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PlayerMaxTrainSize, BotMaxTrainSize, BotsCanSteal)
};

} // namespace Corvel
