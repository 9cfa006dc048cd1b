#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the chapter mode.
struct ChaptersV1Config : GatedFeatureConfig {
    // TODO(meta/chapters): the other fields and their defaults
    FixedArray<std::string> FamilySkinsOrder{"chewy", "puddy", "noodle", "derpit", "nibble", "chomp"};
    int SeasonGameReviveReq = 30;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, FamilySkinsOrder, SeasonGameReviveReq)
};

} // namespace Corvel
