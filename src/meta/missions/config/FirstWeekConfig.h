#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the first week's onboarding.
struct FirstWeekConfig : SwitchedFeatureConfig {
    // TODO(meta/missions): the other fields and their defaults
    FixedArray<std::string> TapsSkins{"DONUT", "BURGER"};
    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, TapsSkins)
};

} // namespace Corvel
