#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of outfit offers.
struct CharacterOutfitsConfig : GatedFeatureConfig {
    // TODO(skins/outfits): the fields and their defaults
};

} // namespace Corvel
