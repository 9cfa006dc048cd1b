#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the user-quality tiers.
struct UserQualityConfig : SwitchedFeatureConfig {
    UserQualityConfig() { IsEnabled = true; }

    /// A `UserQualityParameters`. What it leaves out keeps its default.
    std::string ParametersJson = "{}";

    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, ParametersJson)
};

} // namespace Corvel
