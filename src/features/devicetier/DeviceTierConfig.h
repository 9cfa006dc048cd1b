#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the device tiers.
struct DeviceTierConfig : FeatureConfig {
    std::string FeatureOverridesJson;
    std::string PerformanceSettingsJson;
    CORVEL_DERIVED_FIELDS(FeatureConfig, FeatureOverridesJson, PerformanceSettingsJson)
};

} // namespace Corvel
