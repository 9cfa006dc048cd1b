#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the crown of the leading player.
struct CrownProgressionConfig : GatedFeatureConfig {
    bool CrownsInUI = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, CrownsInUI)
};

} // namespace Corvel
