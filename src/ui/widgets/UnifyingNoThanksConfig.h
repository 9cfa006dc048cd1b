#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The one delay after which every "no, thanks" link appears.
struct UnifyingNoThanksConfig : GatedFeatureConfig {
    UnifyingNoThanksConfig() { IsEnabled = true; }

    float NoThanksDelay = 0.5f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, NoThanksDelay)
};

} // namespace Corvel
