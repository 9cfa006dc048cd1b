#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the limit on how many bots play.
struct LimitBotsConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/controllers): the fields and their defaults
    bool OpponentIntroduction = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, OpponentIntroduction)
};

} // namespace Corvel
