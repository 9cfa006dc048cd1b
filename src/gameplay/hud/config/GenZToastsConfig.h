#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Loops and kills are praised in slang.
struct GenZToastsConfig : GatedFeatureConfig {
    bool UseMixedPool = false;
    bool RewordKills = false;
    bool LocaliseGenZWords = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, UseMixedPool, RewordKills, LocaliseGenZWords)
};

} // namespace Corvel
