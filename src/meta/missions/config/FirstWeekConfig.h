#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the first week's onboarding.
struct FirstWeekConfig : SwitchedFeatureConfig {
    // TODO(meta/missions): the fields and their defaults
};

} // namespace Corvel
