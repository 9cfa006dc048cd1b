#pragma once

#include "features/FeatureConfig.h"
#include "skins/outfits/SkinOutfitData.h"

#include <algorithm>

namespace Corvel {

/// The remote configuration of outfit offers.
struct CharacterOutfitsConfig : GatedFeatureConfig {
    CharacterOutfitsConfig() { IsEnabled = true; }

    bool TestingLayerContains(SkinOutfitTestingLayer layer) const {
        return layer == SkinOutfitTestingLayer::Layer0 ||
               std::ranges::count(OutfitTestingLayers, static_cast<int>(layer)) > 0;
    }

    // TODO(skins/outfits): the prices and the schedule of the weekly offer
    bool UseOutfitAsPreview = true;
    FixedArray<int> OutfitTestingLayers{0, 1};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseOutfitAsPreview, OutfitTestingLayers)
};

} // namespace Corvel
