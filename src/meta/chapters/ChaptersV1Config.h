#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the chapter mode.
struct ChaptersV1Config : GatedFeatureConfig {
    // TODO(meta/chapters): the other fields and their defaults
    FixedArray<std::string> FamilySkinsOrder{"chewy", "puddy", "noodle", "derpit", "nibble", "chomp"};
    FixedArray<int> GameKillRequirement{3, 6, 9, 12, 15};
    int SeasonGameReviveReq = 30;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, FamilySkinsOrder, GameKillRequirement, SeasonGameReviveReq)
};

} // namespace Corvel
