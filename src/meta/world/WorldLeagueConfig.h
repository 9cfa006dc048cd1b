#pragma once

#include "features/FeatureConfig.h"
#include "features/JsonText.h"

namespace Corvel {

/// The remote configuration of the world league.
struct WorldLeagueConfig : GatedFeatureConfig {
    /// The difficulty tuning of its levels.
    JsonText ConfigJson;
    JsonText GameplayMechanicsJson;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ConfigJson, GameplayMechanicsJson)
};

} // namespace Corvel
