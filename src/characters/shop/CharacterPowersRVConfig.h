#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the video deals around powers.
struct CharacterPowersRVConfig : GatedFeatureConfig {
    // TODO(characters/shop): the fields and their defaults
};

} // namespace Corvel
