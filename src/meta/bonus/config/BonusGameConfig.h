#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the bonus round.
struct BonusGameConfig : GatedFeatureConfig {
    // TODO(meta/bonus): the fields and their defaults
};

} // namespace Corvel
