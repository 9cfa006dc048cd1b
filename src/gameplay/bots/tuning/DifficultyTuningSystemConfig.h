#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

namespace Corvel {

/// The remote configuration of the difficulty of each level of the world map. docs/bots.md describes its documents.
struct DifficultyTuningSystemConfig : GatedFeatureConfig {
    JsonText ConfigJson;
    JsonText GameplayMechanicsJson;
    bool NewUserOnly = false;
    bool GameplayMechanicsOnlyNewUsers = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ConfigJson, GameplayMechanicsJson, NewUserOnly,
                          GameplayMechanicsOnlyNewUsers)
};

} // namespace Corvel
