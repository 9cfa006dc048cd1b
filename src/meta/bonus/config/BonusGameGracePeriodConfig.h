#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the pause between bonus rounds.
struct BonusGameGracePeriodConfig : SwitchedFeatureConfig {
    // TODO(meta/bonus): the fields and their defaults
};

} // namespace Corvel
