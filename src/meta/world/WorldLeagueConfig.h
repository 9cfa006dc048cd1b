#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the world league.
struct WorldLeagueConfig : GatedFeatureConfig {
    std::string GameplayMechanicsJson;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, GameplayMechanicsJson)
};

} // namespace Corvel
