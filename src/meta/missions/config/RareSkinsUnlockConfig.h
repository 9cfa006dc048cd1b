#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of unlocking rare skins, with the default skin settings that the skin catalogue reads.
struct RareSkinsUnlockConfig : GatedFeatureConfig {
    RareSkinsUnlockConfig();

    /// The missions, as a JSON array of records: id, kind of mission, goal and the skin it unlocks.
    std::string LegacyCharactersJson;
    /// A skin that no mission may reward; the catalogue unlocks and equips it by default.
    std::string DefaultSkinOverride = "WATERMELON";
    bool RuzuvReplacesCube = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, LegacyCharactersJson, DefaultSkinOverride, RuzuvReplacesCube)
};

} // namespace Corvel
