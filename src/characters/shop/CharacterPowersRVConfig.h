#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the video deals around powers.
struct CharacterPowersRVConfig : GatedFeatureConfig {
    // TODO(characters/shop): the other fields
    /// The most that a video makes up for in the not-enough popup.
    int NotEnoughMaxCO = 0;
    int NotEnoughMaxGE = 0;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, NotEnoughMaxCO, NotEnoughMaxGE)
};

} // namespace Corvel
