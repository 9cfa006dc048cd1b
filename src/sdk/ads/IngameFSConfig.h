#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of interstitials during a match.
struct IngameFSConfig : FeatureConfig {
    // TODO(sdk/ads): the fields and their defaults
    bool UseIngameFS = false;
    bool HasTriggerFromKill = true;
    bool DisableForSpenders = false;
    CORVEL_DERIVED_FIELDS(FeatureConfig, UseIngameFS, HasTriggerFromKill, DisableForSpenders)

    bool GetIsEnabledValue() const override { return UseIngameFS; }
};

} // namespace Corvel
