#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the second form of the bonus round.
struct BonusGameV2Config : GatedFeatureConfig {
    // TODO(meta/bonus): the fields and their defaults
};

} // namespace Corvel
